import { BarChart3 } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'sales-quantity-tracking',
  icon: BarChart3,
  Component: lazySelectionReport('sales-quantity-tracking'),
};
