import { Checkbox } from '../../kit/fields/Checkbox';
import { useFormField } from '../../kit/form/useFormField';

/** A 0/1 field as a checkbox: ticked when 1, writes 1 or 0 (then tells `onChanged`). */
export function NumericCheckbox({ field, onChanged }: { field: string; onChanged?: (value: 0 | 1) => void }) {
  const bound = useFormField(field);
  return (
    <Checkbox
      label={bound.label}
      checked={bound.value === 1}
      readOnly={bound.disabled}
      readOnlyReason={bound.readOnlyReason}
      isModified={bound.isModified}
      error={bound.error}
      onChange={(checked) => {
        const value = checked ? 1 : 0;
        bound.onChange(value);
        onChanged?.(value);
      }}
    />
  );
}
