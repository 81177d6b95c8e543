import { HardHat } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'installer-list',
  icon: HardHat,
  Component: lazySelectionReport('installer-list'),
};
