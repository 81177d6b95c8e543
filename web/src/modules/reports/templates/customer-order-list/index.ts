import { List } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'customer-order-list',
  icon: List,
  Component: lazySelectionReport('customer-order-list'),
};
