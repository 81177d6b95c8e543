import { HandCoins } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'salesperson-invoice-commissions',
  icon: HandCoins,
  Component: lazySelectionReport('salesperson-invoice-commissions'),
};
