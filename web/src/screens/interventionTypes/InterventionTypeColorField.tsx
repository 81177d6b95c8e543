import { ColorPicker } from '../../kit/colors/ColorPicker';
import { colorIntToHex } from '../../kit/colors/colorIntToHex';
import { hexToColorInt } from '../../kit/colors/hexToColorInt';
import { useFormField } from '../../kit/form/useFormField';

/** The display colour of an intervention type: an RGB integer edited as a "#rrggbb" text. */
export function InterventionTypeColorField() {
  const field = useFormField('Color');
  const value = typeof field.value === 'number' ? colorIntToHex(field.value) : null;
  return (
    <div data-field="Color">
      <ColorPicker
        label={field.label}
        value={value}
        onColorChange={(text) => field.onChange(hexToColorInt(text))}
        readOnly={field.disabled}
        isModified={field.isModified}
        error={field.error}
        allowClear
      />
    </div>
  );
}
