import { CalendarPlus } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-interventions-to-schedule',
  icon: CalendarPlus,
  Component: lazySelectionReport('collective-interventions-to-schedule'),
};
