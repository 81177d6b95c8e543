import { useContext } from 'react';
import type { PageCache } from '../../lists/state/PageCache';
import { TableDataContext } from './TableDataContext';

/** The page cache of the enclosing group of switch tables, or null. */
export function useTableDataContext(): PageCache | null {
  return useContext(TableDataContext);
}
