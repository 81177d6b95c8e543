import { Activity } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'activity-analytic-by-technician',
  icon: Activity,
  Component: lazySelectionReport('activity-analytic-by-technician'),
};
