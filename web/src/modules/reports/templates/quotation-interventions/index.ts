import { Timer } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'quotation-interventions',
  icon: Timer,
  Component: lazySelectionReport('quotation-interventions'),
};
