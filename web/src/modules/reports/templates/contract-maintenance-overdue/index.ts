import { FileCheck } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'contract-maintenance-overdue',
  icon: FileCheck,
  Component: lazySelectionReport('contract-maintenance-overdue'),
};
