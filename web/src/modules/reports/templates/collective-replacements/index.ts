import { Wrench } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-replacements',
  icon: Wrench,
  Component: lazySelectionReport('collective-replacements'),
};
