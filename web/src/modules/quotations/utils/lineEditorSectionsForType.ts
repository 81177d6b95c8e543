import * as coreOps from '../../../core/ops.generated';

export type LineEditorSection = 'comment' | 'subTotal' | 'article' | 'pricing' | 'salesperson' | 'invoicing' | 'device' | 'flagsToOrder';

/** The sections the line editor shows for a line type (absent: a piece). */
export function lineEditorSectionsForType(type: unknown): LineEditorSection[] {
  return coreOps.lineEditorSectionsForType<LineEditorSection[]>(type ?? null);
}
