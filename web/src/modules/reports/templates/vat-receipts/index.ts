import { Percent } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'vat-receipts',
  icon: Percent,
  Component: lazySelectionReport('vat-receipts'),
};
