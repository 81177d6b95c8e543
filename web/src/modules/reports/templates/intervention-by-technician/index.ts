import { Users } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'intervention-by-technician',
  icon: Users,
  Component: lazySelectionReport('intervention-by-technician'),
};
