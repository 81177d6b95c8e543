import { ChartColumn } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-intervention-analysis',
  icon: ChartColumn,
  Component: lazySelectionReport('collective-intervention-analysis'),
};
