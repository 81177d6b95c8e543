// The columns of a view: the stored column list merged with every available column by the
// core's rules (order, widths, sort directions, visibility). Only the keys cross the binding;
// the caller's own column objects, which may carry functions, come back with the view's marks.
import { viewPresets } from '../../views/utils/viewPresets';
import type { ViewColumn } from '../../views/utils/viewPresetTypes';
import type { ListColumn } from './ListColumn';

export function arrangeColumns(stored: readonly ViewColumn[], all: readonly ListColumn[]): ListColumn[] {
  const byKey = new Map(all.map((c) => [c.key, c]));
  const merged = viewPresets.mergeViewColumns(stored, all.map((c) => ({ key: c.key })));
  return merged.map((m) => {
    const own = byKey.get(m.key);
    const out: ListColumn = { ...(own ?? (m as unknown as ListColumn)), visible: m.visible };
    if (m.width !== undefined) out.width = m.width;
    if (m.sortDirection !== undefined) out.sortDirection = m.sortDirection;
    else delete out.sortDirection;
    return out;
  });
}
