/** What `useFormField` answers a field control. */
export interface FieldState {
  /** A form context exists and a field was named; otherwise every other member is neutral. */
  connected: boolean;
  label: string;
  /** The field's current value in the store. */
  value: unknown;
  /** Writes the field through the store (at the control's commit moment). */
  onChange: (value: unknown) => void;
  /** The message of the field's first validation error. */
  error?: string;
  /** The validators require the field and it is missing: marked before any save. */
  required: boolean;
  /** "<store>:<record id>" of the bound record, which the save's refusal names to focus the field. */
  record?: string;
  /** The field differs from the record's pre-edit copy. */
  isModified: boolean;
  disabled: boolean;
  hidden: boolean;
  /** The translated lock reason, when the field is not editable and the reason has a text. */
  readOnlyReason?: string;
}
