import { Truck } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazyDocumentPrint } from '../../utils/lazyDocumentPrint';

export const TEMPLATE: TemplateModule = {
  id: 'delivery-note',
  icon: Truck,
  Component: lazyDocumentPrint('delivery-note'),
};
