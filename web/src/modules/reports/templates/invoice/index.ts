import { Receipt } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazyDocumentPrint } from '../../utils/lazyDocumentPrint';

export const TEMPLATE: TemplateModule = {
  id: 'invoice',
  icon: Receipt,
  Component: lazyDocumentPrint('invoice'),
};
