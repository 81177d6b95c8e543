import type { ComponentType, RefObject } from 'react';
import { TextInput } from '../../../kit/fields/TextInput';
import type { CellEditorProps } from '../columns/ColumnDefinition';

/**
 * A text editor that upper-cases what is typed and passes the value on each keystroke, cut at
 * `count` characters when a count is given (a client's reference: 10).
 */
export function upperCaseTextEditor(count?: string): ComponentType<CellEditorProps> {
  const maxLength = Number(count) > 0 ? Math.floor(Number(count)) : 0;
  function UpperCaseTextEditor({ value, onChange, readOnly, inputRef }: CellEditorProps) {
    return (
      <TextInput
        value={value === null || value === undefined ? '' : String(value)}
        onChange={(next) => onChange(next)}
        readOnly={readOnly}
        uppercase
        maxLength={maxLength}
        immediateChange
        inputSize="xs"
        inputRef={inputRef as RefObject<HTMLInputElement>}
      />
    );
  }
  UpperCaseTextEditor.displayName = `UpperCaseTextEditor(${maxLength})`;
  return UpperCaseTextEditor;
}
