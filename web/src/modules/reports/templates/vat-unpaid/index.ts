import { Percent } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'vat-unpaid',
  icon: Percent,
  Component: lazySelectionReport('vat-unpaid'),
};
