import type { RefObject } from 'react';
import { ColorPicker } from '../../../kit/colors/ColorPicker';
import { hexToColorInt } from '../../../kit/colors/hexToColorInt';
import type { CellEditorProps } from '../columns/ColumnDefinition';
import { colorEditorHex } from './colorEditorHex';

/** The editor of colour columns stored as an integer 0xRRGGBB: picking writes the integer, clearing null. */
export function ColorCellEditor({ value, onChange, readOnly, inputRef }: CellEditorProps) {
  return (
    <ColorPicker
      value={colorEditorHex(value)}
      onColorChange={(color) => onChange(color === null ? null : hexToColorInt(color))}
      readOnly={readOnly}
      inputSize="xs"
      inputRef={inputRef as RefObject<HTMLInputElement>}
    />
  );
}
