import { ChartColumn } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'invoice-ca-client-types',
  icon: ChartColumn,
  Component: lazySelectionReport('invoice-ca-client-types'),
};
