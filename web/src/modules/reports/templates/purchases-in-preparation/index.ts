import { ShoppingCart } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'purchases-in-preparation',
  icon: ShoppingCart,
  Component: lazySelectionReport('purchases-in-preparation'),
};
