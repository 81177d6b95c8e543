import { CalendarClock } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'appointment-by-technician',
  icon: CalendarClock,
  Component: lazySelectionReport('appointment-by-technician'),
};
