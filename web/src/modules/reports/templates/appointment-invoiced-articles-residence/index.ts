import { Package } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'appointment-invoiced-articles-residence',
  icon: Package,
  Component: lazySelectionReport('appointment-invoiced-articles-residence'),
};
