import { Package } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'appointment-uninvoiced-articles-detail',
  icon: Package,
  Component: lazySelectionReport('appointment-uninvoiced-articles-detail'),
};
