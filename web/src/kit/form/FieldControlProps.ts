/** The props every field control accepts; each control adds its own. */
export interface FieldControlProps<V = unknown> {
  /** The field of the bound record: with it, inside a `FormProvider`, the control is bound. */
  field?: string;
  value?: V;
  onChange?: (value: V) => void;
  placeholder?: string;
  inputSize?: 'xs' | 'sm' | 'md' | 'lg';
  className?: string;
  readOnly?: boolean;
  readOnlyReason?: string;
  error?: string;
  label?: string;
  /** Grid columns the control spans. */
  span?: number;
  /** Grid rows (multi-line controls only). */
  rowSpan?: number;
  isModified?: boolean;
  /** Marks the field as required; by default, when the validators require it and it is missing. */
  required?: boolean;
}
