import { ChartPie } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'contract-geo-distribution',
  icon: ChartPie,
  Component: lazySelectionReport('contract-geo-distribution'),
};
