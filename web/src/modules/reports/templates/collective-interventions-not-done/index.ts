import { CalendarX } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-interventions-not-done',
  icon: CalendarX,
  Component: lazySelectionReport('collective-interventions-not-done'),
};
