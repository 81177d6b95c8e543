import { createContext } from 'react';
import type { PageCache } from '../../lists/state/PageCache';

/** The page cache of a group of switch tables; nothing outside a provider. */
export const TableDataContext = createContext<PageCache | null>(null);
