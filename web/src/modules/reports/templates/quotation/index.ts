import { FileText } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazyDocumentPrint } from '../../utils/lazyDocumentPrint';

export const TEMPLATE: TemplateModule = {
  id: 'quotation',
  icon: FileText,
  Component: lazyDocumentPrint('quotation'),
};
