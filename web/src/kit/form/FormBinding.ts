import type { EntityStore } from '../../data/stores/EntityStore';

/** What a `FormProvider` gives the field controls under it. */
export interface FormBinding {
  storeName: string;
  /** The entity store of `storeName`. */
  storeHook: EntityStore;
  itemId?: string;
  /** The form's own flag OR a read-only sheet: a field of a read-only form is never editable. */
  isReadOnly: boolean;
  /** Why the surface is read-only (a key of the "access" namespace), when it is. */
  surfaceReasonKey?: string;
  /** Writes one field of the record through the store (rules, modified mark, validation). */
  updateField: (field: string, value: unknown) => void;
}
