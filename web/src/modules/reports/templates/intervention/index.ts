import { Wrench } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';
import { lazyDocumentPrint } from '../../utils/lazyDocumentPrint';

export const TEMPLATE: TemplateModule = {
  id: 'intervention',
  icon: Wrench,
  Component: lazyDocumentPrint('intervention'),
};
