import { CalendarOff } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'technician-unavailability-list',
  icon: CalendarOff,
  Component: lazySelectionReport('technician-unavailability-list'),
};
