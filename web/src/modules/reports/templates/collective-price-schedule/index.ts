import { ListOrdered } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-price-schedule',
  icon: ListOrdered,
  Component: lazySelectionReport('collective-price-schedule'),
};
