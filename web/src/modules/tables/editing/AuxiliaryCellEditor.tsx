import type { RefObject } from 'react';
import { AuxiliaryInput } from '../../../kit/fields/AuxiliaryInput';
import type { CellEditorProps } from '../columns/ColumnDefinition';

/** The client list's auxiliary cell: the auxiliary input, as long as the company allows. */
export function AuxiliaryCellEditor({ value, onChange, readOnly, inputRef }: CellEditorProps) {
  return (
    <AuxiliaryInput
      value={typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value)}
      onChange={(next) => onChange(next)}
      readOnly={readOnly}
      inputSize="xs"
      immediateChange
      inputRef={inputRef as RefObject<HTMLInputElement>}
    />
  );
}
