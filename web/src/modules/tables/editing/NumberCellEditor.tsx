import type { RefObject } from 'react';
import { tableText } from './tableText';
import type { BarEditorProps } from './BarEditorProps';

/** A text field for numbers and formulas, with the formula's preview beside it. */
export function NumberCellEditor({ value, onChange, readOnly, inputRef, formulaPreview }: BarEditorProps) {
  return (
    <div className="flex min-w-0 flex-1 items-center gap-2">
      <input
        ref={inputRef as RefObject<HTMLInputElement>}
        type="text"
        inputMode="decimal"
        className="input input-xs min-w-0 flex-1 font-mono"
        placeholder={tableText('formula.placeholder')}
        data-bar-input=""
        readOnly={readOnly}
        value={value === null || value === undefined ? '' : String(value)}
        onChange={(event) => onChange(event.target.value)}
      />
      {formulaPreview ? (
        <span className="shrink-0 rounded bg-info/15 px-2 py-0.5 font-mono text-xs" data-formula-preview="">
          {formulaPreview}
        </span>
      ) : null}
    </div>
  );
}
