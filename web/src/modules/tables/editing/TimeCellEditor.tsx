import type { RefObject } from 'react';
import { trimTimeToMinutes } from '../../../kit/dates/trimTimeToMinutes';
import type { BarEditorProps } from './BarEditorProps';

/** A time field showing the value cut to HH:MM. */
export function TimeCellEditor({ value, onChange, readOnly, inputRef }: BarEditorProps) {
  return (
    <input
      ref={inputRef as RefObject<HTMLInputElement>}
      type="time"
      className="input input-xs"
      data-bar-input=""
      readOnly={readOnly}
      value={trimTimeToMinutes(value === null || value === undefined ? '' : String(value))}
      onChange={(event) => onChange(event.target.value)}
    />
  );
}
