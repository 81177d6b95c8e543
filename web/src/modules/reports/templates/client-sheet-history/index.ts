import { Users } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'client-sheet-history',
  icon: Users,
  Component: lazySelectionReport('client-sheet-history'),
};
