import { List } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'invoice-list',
  icon: List,
  Component: lazySelectionReport('invoice-list'),
};
