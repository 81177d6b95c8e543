import { Building } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-residence-tracking',
  icon: Building,
  Component: lazySelectionReport('collective-residence-tracking'),
};
