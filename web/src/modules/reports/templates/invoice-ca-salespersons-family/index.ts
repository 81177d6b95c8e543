import { ChartColumn } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'invoice-ca-salespersons-family',
  icon: ChartColumn,
  Component: lazySelectionReport('invoice-ca-salespersons-family'),
};
