import { Landmark } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'bank-deposit-list',
  icon: Landmark,
  Component: lazySelectionReport('bank-deposit-list'),
};
