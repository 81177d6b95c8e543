import { AccessLevel } from './AccessLevel';
import { useSheetContext } from './useSheetContext';

/** True when `explicit` is true or the enclosing sheet's access is not Modify. */
export function useSheetReadOnly(explicit?: boolean): boolean {
  const sheet = useSheetContext();
  return explicit === true || (sheet !== null && sheet.access.level !== AccessLevel.Modify);
}
