import { useFormField } from '../form/useFormField';
import type { FieldState } from '../form/FieldState';
import { type FieldIds, useFieldIds } from './FieldIds';

export interface FieldPresentation {
  state: FieldState;
  label?: string;
  readOnly: boolean;
  error?: string;
  isModified: boolean;
  /** Marked as required (the prop, else the validators' REQUIRED issue of a missing value). */
  required: boolean;
  /** "<store>:<record id>" of the bound record. */
  record?: string;
  /** The tooltip of the field block: the lock reason, else the `readOnlyReason` prop. */
  tooltip?: string;
  hidden: boolean;
  /** The ids tying the frame's label, error and reason to the control. */
  ids: FieldIds;
}

/**
 * What every bound field shows, from its props and its field state: the props win for the
 * label and the error; read-only is the prop OR a locked field; the modified mark is the
 * prop when given, else the field state's when no error is shown.
 */
export function useFieldPresentation(props: {
  field?: string;
  label?: string;
  readOnly?: boolean;
  readOnlyReason?: string;
  error?: string;
  isModified?: boolean;
  required?: boolean;
}): FieldPresentation {
  const state = useFormField(props.field);
  const ids = useFieldIds();
  const error = props.error ?? state.error;
  return {
    state,
    label: props.label ?? (state.label || undefined),
    readOnly: props.readOnly === true || state.disabled,
    error: error || undefined,
    isModified: props.isModified ?? (!error && state.isModified),
    required: props.required ?? state.required,
    record: state.record,
    tooltip: state.readOnlyReason ?? props.readOnlyReason,
    hidden: state.hidden,
    ids,
  };
}
