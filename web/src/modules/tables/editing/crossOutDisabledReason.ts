import { translateAccessReason } from '../../../kit/form/translateAccessReason';
import type { RowSetAccess } from './RowSetAccess';
import { tableText } from './tableText';

/** Why no selected row may be crossed out: their one shared reason when it has a text, else the general one. */
export function crossOutDisabledReason(access: RowSetAccess): string {
  const keys = new Set(access.refused.map((r) => r.reasonKey ?? ''));
  if (keys.size === 1) {
    const text = translateAccessReason([...keys][0] || undefined);
    if (text) return text;
  }
  return tableText('deletion.noneDeletable');
}
