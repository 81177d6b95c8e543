import { Percent } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-penetration-tracking',
  icon: Percent,
  Component: lazySelectionReport('collective-penetration-tracking'),
};
