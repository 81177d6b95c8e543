import { createContext } from 'react';
import type { SheetContextValue } from './SheetContextValue';

/** The enclosing sheet; null outside any sheet (there is no default sheet). */
export const SheetContext = createContext<SheetContextValue | null>(null);
