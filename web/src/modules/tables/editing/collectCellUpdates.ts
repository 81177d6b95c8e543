import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { relationWriteAccepted } from '../columns/relationWriteAccepted';
import type { TableColumn } from '../columns/TableColumn';
import { parseCellKey } from '../utils/parseCellKey';
import type { CellUpdate } from './CellUpdate';
import { convertCellValue } from './convertCellValue';
import { isColumnEditableFor } from './isColumnEditableFor';

export interface CellWriteContext {
  column: TableColumn;
  rowByKey: (rowKey: string) => EntityRecord | undefined;
  /** The table's lock verdict for a cell (Modify or not); absent: every cell may change. */
  isCellAllowed?: (rowKey: string, columnKey: string, record: EntityRecord) => boolean;
}

/** The store a relation column's chosen records live in. */
function relationStore(column: TableColumn): string | undefined {
  return column.relation?.targetStore ?? column.relationWatch?.chain[0]?.store;
}

/**
 * One update per selected row of the edited column: rows not displayed, not editable,
 * rejected by the relation's parent rule, or whose numeric text cannot be read, are left out.
 */
export function collectCellUpdates(cellKeys: Iterable<string>, value: unknown, context: CellWriteContext): { updates: CellUpdate[]; unreadable: number } {
  const { column } = context;
  const updates: CellUpdate[] = [];
  const seen = new Set<string>();
  let unreadable = 0;
  const dependsOn = column.relation?.dependsOn;
  const store = dependsOn ? relationStore(column) : undefined;
  const chosen = dependsOn && store && typeof value === 'string' ? getStoreByName(store)?.getById(value) ?? null : null;
  for (const cellKey of cellKeys) {
    const parsed = parseCellKey(cellKey);
    if (!parsed || seen.has(parsed.rowKey)) continue;
    const record = context.rowByKey(parsed.rowKey);
    if (!record) continue;
    if (!isColumnEditableFor(column, record)) continue;
    if (context.isCellAllowed && !context.isCellAllowed(parsed.rowKey, column.key, record)) continue;
    if (dependsOn && !relationWriteAccepted(dependsOn, record, value, chosen)) continue;
    const converted = convertCellValue(column, value, record[column.key]);
    if (!converted.write) {
      unreadable++;
      continue;
    }
    seen.add(parsed.rowKey);
    updates.push({ id: parsed.rowKey, updates: { [column.key]: converted.value } });
  }
  return { updates, unreadable };
}
