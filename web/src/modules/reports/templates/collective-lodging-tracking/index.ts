import { Building2 } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-lodging-tracking',
  icon: Building2,
  Component: lazySelectionReport('collective-lodging-tracking'),
};
