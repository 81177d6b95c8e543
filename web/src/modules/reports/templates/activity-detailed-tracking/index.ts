import { Activity } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'activity-detailed-tracking',
  icon: Activity,
  Component: lazySelectionReport('activity-detailed-tracking'),
};
