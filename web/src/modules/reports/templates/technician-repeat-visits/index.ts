import { Repeat } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'technician-repeat-visits',
  icon: Repeat,
  Component: lazySelectionReport('technician-repeat-visits'),
};
