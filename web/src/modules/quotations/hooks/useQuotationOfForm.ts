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
