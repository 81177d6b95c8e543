import { Clock } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'invoice-unpaid-at-date',
  icon: Clock,
  Component: lazySelectionReport('invoice-unpaid-at-date'),
};
