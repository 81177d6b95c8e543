import { Truck } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'vehicle-restocking',
  icon: Truck,
  Component: lazySelectionReport('vehicle-restocking'),
};
