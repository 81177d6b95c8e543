import type { RefObject } from 'react';
import { DatePicker } from '../../../kit/dates/DatePicker';
import type { BarEditorProps } from './BarEditorProps';

/** The date picker; it gives "YYYY-MM-DD", the empty text when cleared. */
export function DateCellEditor({ value, onChange, readOnly, inputRef }: BarEditorProps) {
  return (
    <DatePicker
      value={typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value)}
      onDateChange={onChange}
      readOnly={readOnly}
      inputSize="xs"
      inputRef={inputRef as RefObject<HTMLInputElement>}
    />
  );
}
