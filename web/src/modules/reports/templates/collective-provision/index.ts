import { PiggyBank } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-provision',
  icon: PiggyBank,
  Component: lazySelectionReport('collective-provision'),
};
