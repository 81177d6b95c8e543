import { List } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'customer-order-tracking',
  icon: List,
  Component: lazySelectionReport('customer-order-tracking'),
};
