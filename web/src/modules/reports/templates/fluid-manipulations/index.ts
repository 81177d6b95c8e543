import { Droplets } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'fluid-manipulations',
  icon: Droplets,
  Component: lazySelectionReport('fluid-manipulations'),
};
