import { Tags } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'price-request',
  icon: Tags,
  Component: lazySelectionReport('price-request'),
};
