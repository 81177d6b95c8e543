import { ClipboardList } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'invoice-payment-tracking',
  icon: ClipboardList,
  Component: lazySelectionReport('invoice-payment-tracking'),
};
