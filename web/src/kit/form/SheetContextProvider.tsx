import { type ReactNode, useMemo } from 'react';
import { AccessLevel } from './AccessLevel';
import type { AccessResult } from './AccessResult';
import { SheetContext } from './SheetContext';

const MODIFY: AccessResult = Object.freeze({ level: AccessLevel.Modify });

/** Provides the sheet of one record to the fields inside it (access: Modify by default). */
export function SheetContextProvider({
  endpoint,
  entityId,
  access = MODIFY,
  children,
}: {
  endpoint: string;
  entityId: string;
  access?: AccessResult;
  children?: ReactNode;
}) {
  const { level, reasonKey, lockId } = access;
  const value = useMemo(
    () => ({ endpoint, entityId, access: { level, reasonKey, lockId } }),
    [endpoint, entityId, level, reasonKey, lockId],
  );
  return <SheetContext.Provider value={value}>{children}</SheetContext.Provider>;
}
