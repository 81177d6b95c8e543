import { ChartPie } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'quotation-analysis-list',
  icon: ChartPie,
  Component: lazySelectionReport('quotation-analysis-list'),
};
