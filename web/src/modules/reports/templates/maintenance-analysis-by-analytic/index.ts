import { PieChart } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'maintenance-analysis-by-analytic',
  icon: PieChart,
  Component: lazySelectionReport('maintenance-analysis-by-analytic'),
};
