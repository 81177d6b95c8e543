import { BadgeEuro } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'quotation-invoiced-margins',
  icon: BadgeEuro,
  Component: lazySelectionReport('quotation-invoiced-margins'),
};
