import { HandCoins } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'quotation-payer-returns',
  icon: HandCoins,
  Component: lazySelectionReport('quotation-payer-returns'),
};
