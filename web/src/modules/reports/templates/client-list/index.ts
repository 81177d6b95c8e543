import { Users } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'client-list',
  icon: Users,
  Component: lazySelectionReport('client-list'),
};
