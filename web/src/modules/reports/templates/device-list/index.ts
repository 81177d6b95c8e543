import { Flame } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'device-list',
  icon: Flame,
  Component: lazySelectionReport('device-list'),
};
