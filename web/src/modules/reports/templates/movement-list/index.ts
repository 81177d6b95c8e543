import { ArrowLeftRight } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'movement-list',
  icon: ArrowLeftRight,
  Component: lazySelectionReport('movement-list'),
};
