import { CalendarClock } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'appointment-ca-intervention-type',
  icon: CalendarClock,
  Component: lazySelectionReport('appointment-ca-intervention-type'),
};
