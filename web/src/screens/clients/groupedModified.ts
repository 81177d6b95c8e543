import type { EntityRecord } from '../../core/coreTypes';
import type { GroupedCellVersions, GroupedRecord, GroupedTable, RecordVersions } from '../../core/types/sheets';
import { getStoreByName } from '../../data/stores/storeRegistry';
import * as coreOps from '../../modules/clientPanels/coreOps';

/**
 * The modified markers of a table's grouped columns, computed over the records their cells
 * draw: only records in their store's modified set are compared, stored against current.
 * Made once per drawing of the table: the stored versions are read once, when first asked.
 */
export function groupedModifiedTest(table: GroupedTable) {
  const originals = new Map<string, Record<string, EntityRecord>>();
  const stored = (endpoint: string, id: string | null): RecordVersions | null => {
    if (!id) return null;
    const store = getStoreByName(endpoint)!;
    if (!store.isDirty(id)) return null;
    let all = originals.get(endpoint);
    if (!all) {
      all = coreOps.originalItems(endpoint);
      originals.set(endpoint, all);
    }
    const before = all[id];
    const now = store.getById(id);
    return before && now ? { stored: before, current: now } : null;
  };
  return (columnKey: string, records: { row?: [string, string | null]; link?: string | null; site?: string | null; address?: string | null }) => {
    const versions: GroupedCellVersions = {};
    const put = (name: GroupedRecord, v: RecordVersions | null) => {
      if (v) versions[name] = v;
    };
    if (records.row) put('row', stored(records.row[0], records.row[1]));
    put('link', stored('siteClient', records.link ?? null));
    put('site', stored('site', records.site ?? null));
    put('address', stored('address', records.address ?? null));
    if (Object.keys(versions).length === 0) return false;
    return coreOps.groupedCellModified(table, columnKey, versions);
  };
}
