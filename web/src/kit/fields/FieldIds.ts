import { useId } from 'react';

/** The element ids that tie a field's label, error and lock reason to its control. */
export interface FieldIds {
  control: string;
  label: string;
  error: string;
  reason: string;
}

export function useFieldIds(): FieldIds {
  const base = useId();
  return { control: `${base}control`, label: `${base}label`, error: `${base}error`, reason: `${base}reason` };
}
