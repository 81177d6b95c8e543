import { CalendarClock } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'appointment-entry-date-list',
  icon: CalendarClock,
  Component: lazySelectionReport('appointment-entry-date-list'),
};
