import { PackageOpen } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'quotation-article-outputs',
  icon: PackageOpen,
  Component: lazySelectionReport('quotation-article-outputs'),
};
