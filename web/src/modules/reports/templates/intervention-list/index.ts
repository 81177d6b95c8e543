import { ClipboardList } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'intervention-list',
  icon: ClipboardList,
  Component: lazySelectionReport('intervention-list'),
};
