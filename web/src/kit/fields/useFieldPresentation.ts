import { useFormField } from '../form/useFormField';
import type { FieldState } from '../form/FieldState';
import { type FieldIds, useFieldIds } from './FieldIds';

export interface FieldPresentation {
  state: FieldState;
  label?: string;
  readOnly: boolean;
  error?: string;
  isModified: boolean;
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
    tooltip: state.readOnlyReason ?? props.readOnlyReason,
    hidden: state.hidden,
    ids,
  };
}
