import { Receipt } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'payment-receipt-list',
  icon: Receipt,
  Component: lazySelectionReport('payment-receipt-list'),
};
