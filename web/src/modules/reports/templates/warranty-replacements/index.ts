import { ShieldCheck } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'warranty-replacements',
  icon: ShieldCheck,
  Component: lazySelectionReport('warranty-replacements'),
};
