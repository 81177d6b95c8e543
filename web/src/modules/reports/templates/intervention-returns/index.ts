import { Undo2 } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'intervention-returns',
  icon: Undo2,
  Component: lazySelectionReport('intervention-returns'),
};
