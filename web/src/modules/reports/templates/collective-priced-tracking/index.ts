import { Receipt } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-priced-tracking',
  icon: Receipt,
  Component: lazySelectionReport('collective-priced-tracking'),
};
