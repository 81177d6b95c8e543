import { Package } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'article-tariff-detail',
  icon: Package,
  Component: lazySelectionReport('article-tariff-detail'),
};
