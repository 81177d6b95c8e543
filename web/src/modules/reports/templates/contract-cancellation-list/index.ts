import { FileCheck } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'contract-cancellation-list',
  icon: FileCheck,
  Component: lazySelectionReport('contract-cancellation-list'),
};
