import { useCallback, useRef, useSyncExternalStore } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { useFormContext } from '../../../kit/form/useFormContext';

const EMPTY: EntityRecord = Object.freeze({}) as EntityRecord;

/** The quotation of the enclosing form, live; an empty record while it is not loaded. */
export function useQuotationOfForm(): EntityRecord {
  const form = useFormContext();
  return useStoreItem(getStoreByName('quotation'), form?.itemId) ?? EMPTY;
}

/**
 * Only `fields` of the quotation (or of the record of `storeName`) of the enclosing form, as texts (null when empty or not
 * text). A section re-renders when one of them changes, not on every edit of the quotation:
 * a line's quantity changes the quotation's totals, which the header sections do not show.
 */
export function useQuotationTextsOfForm<F extends string>(fields: readonly F[], storeName = 'quotation'): Record<F, string | null> {
  const form = useFormContext();
  const store = getStoreByName(storeName);
  const id = form?.itemId;
  const subscribe = useCallback(
    (wake: () => void) => (store && id ? store.mirror.subscribeRecord(id, wake) : () => undefined),
    [store, id],
  );
  const last = useRef<Record<F, string | null> | null>(null);
  const read = () => {
    const record = store && id ? store.getById(id) : undefined;
    const next = {} as Record<F, string | null>;
    for (const f of fields) {
      const v = record?.[f];
      next[f] = typeof v === 'string' && v !== '' ? v : null;
    }
    const previous = last.current;
    if (previous && fields.every((f) => previous[f] === next[f])) return previous;
    last.current = next;
    return next;
  };
  return useSyncExternalStore(subscribe, read, read);
}
