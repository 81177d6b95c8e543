import { Receipt } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'invoiced-articles-stats',
  icon: Receipt,
  Component: lazySelectionReport('invoiced-articles-stats'),
};
