import { ListChecks } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazyDocumentPrint } from '../../utils/lazyDocumentPrint';

export const TEMPLATE: TemplateModule = {
  id: 'quotation-dgd',
  icon: ListChecks,
  Component: lazyDocumentPrint('quotation-dgd'),
};
