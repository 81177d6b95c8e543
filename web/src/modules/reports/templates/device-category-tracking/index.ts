import { Layers } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'device-category-tracking',
  icon: Layers,
  Component: lazySelectionReport('device-category-tracking'),
};
