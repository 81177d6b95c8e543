import { type ReactNode, useMemo } from 'react';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { AccessLevel } from './AccessLevel';
import type { FormBinding } from './FormBinding';
import { FormContext } from './FormContext';
import { useSheetContext } from './useSheetContext';

interface Props {
  storeName: string;
  itemId?: string;
  /** Adds restriction only: it cannot make a field of a read-only sheet editable. */
  isReadOnly?: boolean;
  /** The reason shown when `isReadOnly` made the form read-only. */
  readOnlyReasonKey?: string;
  children?: ReactNode;
}

/**
 * Binds the field controls under it to one record of an entity store: a control given a
 * `field` reads its value, label, first error, modified mark and access through
 * `useFormField`, and writes through `updateItemLocally` at its commit moment (nothing is
 * debounced or batched here). Without a store for `storeName` it warns and renders nothing.
 */
export function FormProvider({ storeName, itemId, isReadOnly = false, readOnlyReasonKey, children }: Props) {
  const store = getStoreByName(storeName);
  const sheet = useSheetContext();
  const sheetReadOnly = sheet !== null && sheet.access.level !== AccessLevel.Modify;
  const readOnly = isReadOnly || sheetReadOnly;
  const surfaceReasonKey = sheetReadOnly ? sheet.access.reasonKey : isReadOnly ? readOnlyReasonKey : undefined;
  const value = useMemo<FormBinding | null>(() => {
    if (!store) return null;
    return {
      storeName,
      storeHook: store,
      itemId,
      isReadOnly: readOnly,
      surfaceReasonKey,
      updateField: (field, next) => {
        // An undefined value (an emptied number field) is sent as null: JSON would drop it.
        if (itemId) store.updateItemLocally(itemId, { [field]: next === undefined ? null : next });
      },
    };
  }, [store, storeName, itemId, readOnly, surfaceReasonKey]);
  if (!value) {
    console.warn(`FormProvider: Store "${storeName}" not found`);
    return null;
  }
  return <FormContext.Provider value={value}>{children}</FormContext.Provider>;
}
