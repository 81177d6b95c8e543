// A list page's opening: its configuration read and its first page asked for, once per
// mounted page, from the commit that mounts it. The page itself renders from the next render
// on, which React makes before anything is painted: the request travels while the page's
// columns and cells are built and its first frame is drawn.
import { useLayoutEffect, useRef, useState } from 'react';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { useTableDataContext } from '../../tables/server/useTableDataContext';
import { type ListOpening, type ListPageOptions, openList } from './useListPage';

/** Null in the render that mounts the page; its opening from the render after. */
export function useListOpening(options: ListPageOptions): ListOpening | null {
  const pageCache = useTableDataContext();
  const [opening, setOpening] = useState<ListOpening | null>(null);
  const latest = useRef(options);
  latest.current = options;
  const started = useRef(false);
  useLayoutEffect(() => {
    // Strict mode runs a mount's effects twice: the page is opened, and its page asked, once.
    if (started.current) return;
    started.current = true;
    const given = latest.current;
    const store = getStoreByName(given.entityEndpoint);
    setOpening(openList(given, store, given.source?.type !== 'cache' && pageCache === null));
  }, [pageCache]);
  return opening;
}
