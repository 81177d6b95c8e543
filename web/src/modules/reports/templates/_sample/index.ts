// A report directory whose name begins with "_" is a sketch: the catalogue never takes it.
import { FlaskConical } from 'lucide-react';
import type { TemplateModule } from '../../state/TemplateDescriptor';

export const TEMPLATE: TemplateModule = {
  id: '_sample',
  icon: FlaskConical,
  Component: () => null,
};
