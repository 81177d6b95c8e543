import { PhoneCall } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazySelectionReport } from '../../utils/lazySelectionReport';

export const TEMPLATE: TemplateModule = {
  id: 'call-list',
  icon: PhoneCall,
  Component: lazySelectionReport('call-list'),
};
