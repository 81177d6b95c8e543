import { FileCheck } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'contract-invoiced-not-done',
  icon: FileCheck,
  Component: lazySelectionReport('contract-invoiced-not-done'),
};
