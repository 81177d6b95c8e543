import * as coreOps from '../../../core/ops.generated';
import type { LineEditorSection } from '../../../core/types/sheets';

export type { LineEditorSection } from '../../../core/types/sheets';

/** The sections the line editor shows for a line type (absent: a piece). */
export function lineEditorSectionsForType(type: unknown): LineEditorSection[] {
  return coreOps.lineEditorSectionsForType(type ?? null);
}
