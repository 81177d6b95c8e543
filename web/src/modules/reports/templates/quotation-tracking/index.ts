import { FileCheck2 } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'quotation-tracking',
  icon: FileCheck2,
  Component: lazySelectionReport('quotation-tracking'),
};
