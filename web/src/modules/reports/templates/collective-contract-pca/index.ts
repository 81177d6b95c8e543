import { HandCoins } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-contract-pca',
  icon: HandCoins,
  Component: lazySelectionReport('collective-contract-pca'),
};
