import type { CellTemplate } from './CellTemplate';
import { InterventionTypeColorLabel } from './InterventionTypeColorLabel';

/** The appointment's intervention type, with its colour. */
export const interventionTypeCellTemplate: CellTemplate = (value) => (
  <InterventionTypeColorLabel interventionTypeId={typeof value === 'string' && value !== '' ? value : null} />
);
