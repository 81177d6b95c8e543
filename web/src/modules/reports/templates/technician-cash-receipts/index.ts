import { HandCoins } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'technician-cash-receipts',
  icon: HandCoins,
  Component: lazySelectionReport('technician-cash-receipts'),
};
