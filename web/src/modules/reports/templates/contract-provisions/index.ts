import { ChartPie } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'contract-provisions',
  icon: ChartPie,
  Component: lazySelectionReport('contract-provisions'),
};
