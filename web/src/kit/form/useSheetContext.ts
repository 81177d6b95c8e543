import { useContext } from 'react';
import { SheetContext } from './SheetContext';
import type { SheetContextValue } from './SheetContextValue';

/** The enclosing sheet, or null outside a sheet. */
export function useSheetContext(): SheetContextValue | null {
  return useContext(SheetContext);
}
