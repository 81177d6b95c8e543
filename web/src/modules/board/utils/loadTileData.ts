import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { DashboardTileQuery } from '../state/boardTypes';
import { dashboardTileOps } from './dashboardTileOps';

export type TileData =
  | { kind: 'count'; count: number }
  | {
      kind: 'items';
      items: EntityRecord[];
      /** Fewer records read than the server holds (the list is capped at 10,000). */
      truncated: boolean;
      /** The first page of each reference store, by store name. */
      references: Record<string, EntityRecord[]>;
    };

function storeOf(name: string) {
  const store = getStoreByName(name);
  if (store === undefined) throw new Error(`no store ${name}`);
  return store;
}

/**
 * What a tile shows its figures from, read with the stores' raw fetch (no cache touched): a
 * count reads one record and the total; a list reads pages of 500 until the last page of the
 * total or the cap; references read one page of 500. Failures reach the caller, whose tile
 * then shows its empty state.
 */
export async function loadTileData(query: DashboardTileQuery, maxItems = 10_000): Promise<TileData> {
  const store = storeOf(query.store);
  if (query.data === 'count') {
    const { totalItems } = await store.fetchRaw({ page: 1, pageSize: 1, filterTree: query.filter });
    return { kind: 'count', count: totalItems };
  }
  const referencePages = Promise.all(
    query.references.map(async (r) => [r.store, (await storeOf(r.store).fetchRaw({ page: 1, pageSize: 500 })).data] as const),
  );
  const items: EntityRecord[] = [];
  // Awaited together, so a failure of either is the caller's and neither is left unhandled.
  const [first, references] = await Promise.all([
    store.fetchRaw({ page: 1, pageSize: query.pageSize, filterTree: query.filter }),
    referencePages,
  ]);
  items.push(...first.data);
  const plan = dashboardTileOps.pagePlan(maxItems, Math.ceil(first.totalItems / query.pageSize));
  for (let page = 2; page <= plan.pagesToRead; page += 1) {
    const next = await store.fetchRaw({ page, pageSize: query.pageSize, filterTree: query.filter });
    items.push(...next.data);
  }
  const capped = items.slice(0, maxItems);
  return {
    kind: 'items',
    items: capped,
    truncated: capped.length < first.totalItems,
    references: Object.fromEntries(references),
  };
}
