import { Warehouse } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'stock-state',
  icon: Warehouse,
  Component: lazySelectionReport('stock-state'),
};
