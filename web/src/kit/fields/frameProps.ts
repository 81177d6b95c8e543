import type { FieldPresentation } from './useFieldPresentation';

/** The props of a bound field's `FieldFrame`, from its presentation. */
export function frameProps(view: FieldPresentation, field: string | undefined, span: number | undefined, className?: string) {
  return {
    field,
    label: view.label,
    error: view.error,
    isModified: view.isModified,
    required: view.required,
    record: view.record,
    tooltip: view.tooltip,
    span,
    className,
    ids: view.ids,
  };
}
