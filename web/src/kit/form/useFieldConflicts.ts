import i18next from 'i18next';
import { useCallback, useRef, useSyncExternalStore } from 'react';
import { type FieldConflict, fieldConflicts } from '../../data/stores/fieldConflicts';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { controlsText } from '../dialogs/controlsText';
import { useUserName } from '../session/userNames';

const NONE: readonly FieldConflict[] = Object.freeze([]);

/**
 * The other users' values set aside on a record's fields (see `fieldConflicts`), followed as
 * they arrive and as the record is saved or reverted. Empty without a record.
 */
export function useFieldConflicts(endpoint: string | undefined, id: string | undefined): readonly FieldConflict[] {
  const store = endpoint ? getStoreByName(endpoint) : undefined;
  const subscribe = useCallback(
    (wake: () => void) => {
      const off = fieldConflicts.subscribe(wake);
      const offRecord = store && id ? store.mirror.subscribeRecord(id, wake) : undefined;
      return () => {
        off();
        offRecord?.();
      };
    },
    [store, id],
  );
  // Read again only when a conflict may have moved or the record changed.
  const kept = useRef<{ version: number; record: unknown; list: readonly FieldConflict[] } | null>(null);
  const read = () => {
    if (!store || !id || !endpoint) return NONE;
    const version = fieldConflicts.version();
    const record = store.getById(id);
    const last = kept.current;
    if (last && last.version === version && last.record === record) return last.list;
    const list = fieldConflicts.of(endpoint, id);
    kept.current = { version, record, list };
    return list;
  };
  return useSyncExternalStore(subscribe, read, read);
}

/** The other user's value as the mark shows it. */
export function conflictValueText(value: unknown): string {
  if (value === null || value === undefined || value === '') return '—';
  if (typeof value === 'number') return value.toLocaleString(i18next.language || 'fr');
  if (typeof value === 'boolean') return controlsText(value ? 'sheet.conflictYes' : 'sheet.conflictNo');
  return typeof value === 'string' ? value : JSON.stringify(value);
}

/** "14:32" in the interface language, the day before it when it is not today. */
export function conflictTimeText(at: number): string {
  const when = new Date(at);
  const language = i18next.language || 'fr';
  const time = when.toLocaleTimeString(language, { hour: '2-digit', minute: '2-digit' });
  if (when.toDateString() === new Date().toDateString()) return time;
  return `${when.toLocaleDateString(language)} ${time}`;
}

/** The name of the other user (fetched once when not yet known), or the unknown user's text. */
export function useConflictAuthor(by: string | null | undefined): string {
  return useUserName(by) ?? controlsText('sheet.conflictSomeone');
}

/**
 * The mark of one bound field: its text "Modifié par <name> à <time> : <value>" and its short
 * form "<name>, <time> : <value>", or null when no other user's value waits on it. `record`
 * is "<store>:<id>", as the field frame carries it.
 */
export function useFieldConflictText(record: string | undefined, field: string | undefined): { text: string; note: string } | null {
  const at = record ? record.indexOf(':') : -1;
  const conflicts = useFieldConflicts(at > 0 ? record!.slice(0, at) : undefined, at > 0 ? record!.slice(at + 1) : undefined);
  const conflict = field ? conflicts.find((c) => c.field === field) : undefined;
  const author = useConflictAuthor(conflict?.by);
  if (!conflict) return null;
  const values = { user: author, time: conflictTimeText(conflict.at), value: conflictValueText(conflict.value) };
  return { text: controlsText('sheet.conflictField', values), note: controlsText('sheet.conflictNote', values) };
}
