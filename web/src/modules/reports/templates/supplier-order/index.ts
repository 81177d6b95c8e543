import { PackageCheck } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazyDocumentPrint } from '../../utils/lazyDocumentPrint';

export const TEMPLATE: TemplateModule = {
  id: 'supplier-order',
  icon: PackageCheck,
  Component: lazyDocumentPrint('supplier-order'),
};
