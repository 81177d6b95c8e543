import { Wallet } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'payer-stats',
  icon: Wallet,
  Component: lazySelectionReport('payer-stats'),
};
