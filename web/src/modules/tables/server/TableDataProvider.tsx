import { type ReactNode, useState } from 'react';
import { PageCache } from '../../lists/state/PageCache';
import { TableDataContext } from './TableDataContext';

/** One page cache for the tables below, made at mount and kept unchanged while mounted. */
export function TableDataProvider({ children }: { children: ReactNode }) {
  const [cache] = useState(() => new PageCache());
  return <TableDataContext.Provider value={cache}>{children}</TableDataContext.Provider>;
}
