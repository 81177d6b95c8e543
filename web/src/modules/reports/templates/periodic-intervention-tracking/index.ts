import { CalendarClock } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'periodic-intervention-tracking',
  icon: CalendarClock,
  Component: lazySelectionReport('periodic-intervention-tracking'),
};
