import { UserCog } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'maintenance-analysis-by-technician',
  icon: UserCog,
  Component: lazySelectionReport('maintenance-analysis-by-technician'),
};
