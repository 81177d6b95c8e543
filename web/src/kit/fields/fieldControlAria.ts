import type { FieldIds } from './FieldIds';

export interface FieldAriaState {
  label?: string;
  error?: string;
  /** The lock reason. */
  tooltip?: string;
  readOnly?: boolean;
  required?: boolean;
}

/**
 * What the control of a framed field carries for assistive technology: its id (the frame's
 * label points at it), its name from the label where it is not a native input
 * (`labelledBy`), its error and lock reason as description, and its invalid state. A locked
 * native input is read-only by its own attribute; another control says so with aria-readonly.
 * Neither is aria-disabled: a locked value stays focusable, selectable and copyable.
 */
export function fieldControlAria(ids: FieldIds, view: FieldAriaState, labelledBy = false) {
  const described = [view.error ? ids.error : '', view.tooltip ? ids.reason : ''].filter(Boolean).join(' ');
  return {
    id: ids.control,
    'aria-labelledby': labelledBy && view.label ? ids.label : undefined,
    'aria-invalid': view.error ? (true as const) : undefined,
    'aria-describedby': described || undefined,
    'aria-readonly': view.readOnly && labelledBy ? (true as const) : undefined,
    'aria-required': view.required ? (true as const) : undefined,
  };
}
