import { ListChecks } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'collective-replacements-detail',
  icon: ListChecks,
  Component: lazySelectionReport('collective-replacements-detail'),
};
