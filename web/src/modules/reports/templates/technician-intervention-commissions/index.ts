import { HandCoins } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'technician-intervention-commissions',
  icon: HandCoins,
  Component: lazySelectionReport('technician-intervention-commissions'),
};
