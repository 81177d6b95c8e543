import type { AccessResult } from './AccessResult';
import { useSheetContext } from './useSheetContext';

/** The enclosing sheet's access, or undefined outside a sheet. */
export function useSheetAccess(): AccessResult | undefined {
  return useSheetContext()?.access;
}
