import type { RefObject } from 'react';
import { combineDateTimeInput } from '../../../kit/dates/combineDateTimeInput';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { splitDateTime } from '../../../kit/dates/splitDateTime';
import type { BarEditorProps } from './BarEditorProps';

/** A date and a time side by side; either change gives "<date>T<time>:00", "" without a date. */
export function DateTimeCellEditor({ value, onChange, readOnly, inputRef }: BarEditorProps) {
  const { dateValue, timeValue } = splitDateTime(typeof value === 'string' ? value : null);
  return (
    <div className="flex items-center gap-1">
      <DatePicker
        value={dateValue}
        onDateChange={(date) => onChange(combineDateTimeInput(date, timeValue))}
        readOnly={readOnly}
        inputSize="xs"
        inputRef={inputRef as RefObject<HTMLInputElement>}
      />
      <input
        type="time"
        className="input input-xs"
        data-bar-time=""
        readOnly={readOnly}
        value={timeValue}
        onChange={(event) => onChange(combineDateTimeInput(dateValue, event.target.value))}
      />
    </div>
  );
}
