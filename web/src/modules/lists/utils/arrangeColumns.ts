// The columns of a view: the stored column list merged with every available column by the
// core's rules (order, widths, sort directions, visibility). Only the keys cross the binding;
// the caller's own column objects, which may carry functions, come back with the view's marks.
import { viewPresets } from '../../views/utils/viewPresets';
import type { ViewColumn } from '../../views/utils/viewPresetTypes';
import type { ListColumn } from './ListColumn';

/** The columns arranged per list of available columns, by stored column list. */
interface Arranged {
  byKey: Map<string, ListColumn>;
  merges: Map<string, readonly ListColumn[]>;
}

/** Merges kept per list of available columns (a few views each). */
const MERGES_KEPT = 16;

// A list's available columns are one array per entity and language, so the merge of a view
// with them is the same at every opening of the list: crossing the binding with every
// column key (hundreds with the relational ones) cost a sizeable share of the time before
// the list's first page was even asked for.
const arranged = new WeakMap<readonly ListColumn[], Arranged>();

/**
 * The columns of `stored` merged with `all`: the same array at every opening of the list with
 * that view (copying hundreds of column objects twice per opening, for the default view and
 * the saved one, came before the first page was asked for). Read only: callers copy.
 */
export function arrangeColumns(stored: readonly ViewColumn[], all: readonly ListColumn[]): readonly ListColumn[] {
  let entry = arranged.get(all);
  if (!entry) {
    entry = { byKey: new Map(all.map((c) => [c.key, c])), merges: new Map() };
    arranged.set(all, entry);
  }
  const key = JSON.stringify(stored.map((c) => [c.key, c.width ?? null, c.sortDirection ?? null]));
  let columns = entry.merges.get(key);
  if (!columns) {
    const merged = viewPresets.mergeViewColumns(stored, all.map((c) => ({ key: c.key })));
    const byKey = entry.byKey;
    columns = merged.map((m) => {
      const own = byKey.get(m.key);
      const out: ListColumn = { ...(own ?? (m as unknown as ListColumn)), visible: m.visible };
      if (m.width !== undefined) out.width = m.width;
      if (m.sortDirection !== undefined) out.sortDirection = m.sortDirection;
      else delete out.sortDirection;
      return out;
    });
    if (entry.merges.size >= MERGES_KEPT) entry.merges.delete(entry.merges.keys().next().value!);
    entry.merges.set(key, columns);
  }
  return columns;
}
