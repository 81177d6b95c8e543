import type { TablePagination } from './TablePagination';
import type { RecordMap } from './RowSource';

/** What a row source gives the list: the page, the records by id, the rows with local changes. */
export interface RowsResult {
  pagination: TablePagination;
  data: RecordMap;
  scopedDirtyIds: readonly string[];
  refresh(): Promise<void>;
}
