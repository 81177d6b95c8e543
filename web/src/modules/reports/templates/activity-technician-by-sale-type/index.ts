import { Activity } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'activity-technician-by-sale-type',
  icon: Activity,
  Component: lazySelectionReport('activity-technician-by-sale-type'),
};
