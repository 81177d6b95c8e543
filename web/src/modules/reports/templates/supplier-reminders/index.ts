import { BellRing } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'supplier-reminders',
  icon: BellRing,
  Component: lazySelectionReport('supplier-reminders'),
};
