import { ClipboardList } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-activity-report',
  icon: ClipboardList,
  Component: lazySelectionReport('collective-activity-report'),
};
