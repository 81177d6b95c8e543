import { Gauge } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-contract-tracking',
  icon: Gauge,
  Component: lazySelectionReport('collective-contract-tracking'),
};
