import { Smile } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'satisfaction-survey-stats',
  icon: Smile,
  Component: lazySelectionReport('satisfaction-survey-stats'),
};
