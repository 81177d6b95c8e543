import { Activity } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'activity-technicians',
  icon: Activity,
  Component: lazySelectionReport('activity-technicians'),
};
