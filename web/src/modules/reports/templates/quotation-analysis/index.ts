import { ChartPie } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazyDocumentPrint } from '../../utils/lazyDocumentPrint';

export const TEMPLATE: TemplateModule = {
  id: 'quotation-analysis',
  icon: ChartPie,
  Component: lazyDocumentPrint('quotation-analysis'),
};
