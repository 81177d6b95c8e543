import { ChartColumn } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'invoice-ca-analytics-sale-type',
  icon: ChartColumn,
  Component: lazySelectionReport('invoice-ca-analytics-sale-type'),
};
