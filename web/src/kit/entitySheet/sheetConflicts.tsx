// Another user's values waiting on fields of a sheet's record (or of records saved with it,
// its lines) that the user changed too: the banner says so, and the save asks which to keep.
import i18next from 'i18next';
import { TriangleAlert } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { fieldConflicts, type TreeConflict } from '../../data/stores/fieldConflicts';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { controlsText } from '../dialogs/controlsText';
import { notify } from '../dialogs/notify';
import { fieldLabelOf } from '../form/useFieldLabeler';
import { userNameOf } from '../session/userNames';
import { conflictTimeText, conflictValueText, useConflictAuthor } from '../form/useFieldConflicts';

const NONE: TreeConflict[] = [];

/**
 * The conflicts of the record's aggregate, followed as they arrive and as its records change.
 * The sheet is drawn again only when they change, not at every change of its stores.
 */
export function useTreeConflicts(endpoint: string, id: string | undefined): TreeConflict[] {
  const kept = useRef<{ key: string; list: TreeConflict[] }>({ key: '[]', list: NONE });
  const read = () => {
    const list = id ? fieldConflicts.ofTree(endpoint, id) : NONE;
    if (list.length === 0 && kept.current.list.length === 0) return kept.current.list;
    const key = JSON.stringify(list);
    if (key !== kept.current.key) kept.current = { key, list };
    return kept.current.list;
  };
  const [storesKey, setStoresKey] = useState(endpoint);
  const subscribe = useCallback(
    (wake: () => void) => {
      const offs = [fieldConflicts.subscribe(wake)];
      for (const name of storesKey.split('\n')) {
        const store = getStoreByName(name);
        if (store) offs.push(store.mirror.subscribe(wake));
      }
      return () => offs.forEach((off) => off());
    },
    [storesKey],
  );
  const list = useSyncExternalStore(subscribe, read, read);
  // The stores of the records holding conflicts are followed too (their saves end them).
  const wanted = [...new Set([endpoint, ...list.map((c) => c.store)])].join('\n');
  useEffect(() => {
    if (wanted !== storesKey) setStoresKey(wanted);
  }, [wanted, storesKey]);
  return list;
}

/**
 * The banner's line: who saved other values, when (the latest), and how many fields wait.
 * `compact`: the warning sign and the count, beside the banner's actions that a drawer's
 * handle shows while the drawer covers the banner (the whole line in its tooltip).
 */
export function SheetConflictNotice({ conflicts, compact = false }: { conflicts: readonly TreeConflict[]; compact?: boolean }) {
  const latest = conflicts.reduce((a, b) => (b.at > a.at ? b : a), conflicts[0]!);
  const author = useConflictAuthor(latest.by);
  const values = { count: conflicts.length, user: author, time: conflictTimeText(latest.at) };
  const text = controlsText('sheet.conflictBanner', values);
  // Small in the handle, whose commands fold by the room they measure beside it.
  if (compact)
    return (
      <span role="status" className="badge badge-warning shrink-0 gap-1 whitespace-nowrap text-xs" title={text} aria-label={text} data-sheet-conflicts={conflicts.length}>
        <TriangleAlert size={12} aria-hidden />
        {conflicts.length}
      </span>
    );
  return (
    <div role="status" className="alert alert-warning mt-1 px-3 py-1 text-xs" title={text} data-sheet-conflicts={conflicts.length}>
      {text}
    </div>
  );
}

function authorName(by: string | null): string {
  return userNameOf(by) ?? controlsText('sheet.conflictSomeone');
}

/**
 * Asked before the save of a record whose aggregate has conflicts: "mine" keeps the user's
 * values, "theirs" takes the other user's, "cancel" saves nothing.
 */
export async function askConflictChoice(conflicts: readonly TreeConflict[]): Promise<'mine' | 'theirs' | 'cancel'> {
  const language = i18next.language || 'fr';
  const lines = conflicts.map((c) =>
    controlsText('sheet.conflictLine', {
      field: fieldLabelOf(c.store, c.field, language),
      mine: conflictValueText(getStoreByName(c.store)?.getById(c.id)?.[c.field]),
      user: authorName(c.by),
      value: conflictValueText(c.value),
      time: conflictTimeText(c.at),
    }),
  );
  const choice = await notify.confirmSaveDiscard(controlsText('sheet.conflictQuestion'), {
    title: controlsText('sheet.conflictTitle'),
    summary: { modified: lines },
    modifiedLabel: controlsText('sheet.conflictListLabel'),
    saveLabel: controlsText('sheet.conflictKeepMine'),
    discardLabel: controlsText('sheet.conflictTakeTheirs'),
  });
  return choice === 'save' ? 'mine' : choice === 'discard' ? 'theirs' : 'cancel';
}
