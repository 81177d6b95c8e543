import { ChartColumn } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'invoice-ca-auxiliary-accounts',
  icon: ChartColumn,
  Component: lazySelectionReport('invoice-ca-auxiliary-accounts'),
};
