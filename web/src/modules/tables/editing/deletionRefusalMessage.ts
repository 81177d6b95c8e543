import { getStoreByName } from '../../../data/stores/storeRegistry';
import { translateAccessReason } from '../../../kit/form/translateAccessReason';
import type { RowSetAccess } from './RowSetAccess';
import { tableText } from './tableText';
import * as coreOps from '../../../core/ops.generated';

/** A row's label in the message: its display text, unless empty or only its key. */
function rowLabel(entity: string, rowKey: string): string | undefined {
  const record = getStoreByName(entity)?.getById(rowKey);
  if (!record) return undefined;
  const text = coreOps.describeItem(entity, record);
  return text && text !== rowKey ? text : undefined;
}

/**
 * "1 ligne(s) sur 2 n'ont pas pu être supprimées :", an empty line, then one line per
 * refused row ("<label> — <reason>") when each has a label, else each distinct reason once.
 */
export function deletionRefusalMessage(entity: string, refused: RowSetAccess['refused'], total: number): string {
  const reasonOf = (key?: string) => translateAccessReason(key) ?? tableText('deletion.noReason');
  const header = tableText('deletion.refusedHeader', { refused: refused.length, total });
  const labels = refused.map((r) => rowLabel(entity, r.rowKey));
  const lines = labels.every((l) => l !== undefined)
    ? refused.map((r, i) => `${labels[i]} — ${reasonOf(r.reasonKey)}`)
    : [...new Set(refused.map((r) => reasonOf(r.reasonKey)))];
  return [header, '', ...lines].join('\n');
}
