import { callCore } from '../../../core/callCore';

export type LineEditorSection = 'comment' | 'subTotal' | 'article' | 'pricing' | 'salesperson' | 'invoicing' | 'device' | 'flagsToOrder';

/** The sections the line editor shows for a line type (absent: a piece). */
export function lineEditorSectionsForType(type: unknown): LineEditorSection[] {
  return callCore<LineEditorSection[]>('lineEditorSectionsForType', type ?? null);
}
