import { PackagePlus } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'stock-restocking',
  icon: PackagePlus,
  Component: lazySelectionReport('stock-restocking'),
};
