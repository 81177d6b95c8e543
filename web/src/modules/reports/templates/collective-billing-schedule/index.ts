import { CalendarClock } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-billing-schedule',
  icon: CalendarClock,
  Component: lazySelectionReport('collective-billing-schedule'),
};
