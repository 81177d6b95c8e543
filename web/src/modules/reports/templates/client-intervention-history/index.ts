import { Users } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'client-intervention-history',
  icon: Users,
  Component: lazySelectionReport('client-intervention-history'),
};
