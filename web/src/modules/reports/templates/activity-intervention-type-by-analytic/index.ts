import { Activity } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'activity-intervention-type-by-analytic',
  icon: Activity,
  Component: lazySelectionReport('activity-intervention-type-by-analytic'),
};
