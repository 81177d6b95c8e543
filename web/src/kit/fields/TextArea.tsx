import { useState } from 'react';
import { frameProps } from './frameProps';
import { useEditBuffer } from './useEditBuffer';
import { useInterfaceTranslation } from '../hooks/useInterfaceTranslation';
import type { FieldControlProps } from '../form/FieldControlProps';
import { ExpandButton } from './ExpandButton';
import { ExpandTextEditor } from './ExpandTextEditor';
import { FieldFrame } from './FieldFrame';
import { fieldControlAria } from './fieldControlAria';
import { inputSizeClass } from './inputSizeClass';
import { selectAllOnFocus } from './selectAllOnFocus';
import { useFieldPresentation } from './useFieldPresentation';

export interface TextAreaProps extends Omit<FieldControlProps<string | null>, 'isModified'> {
  rows?: number;
}

/**
 * The multi-line text field: writes on loss of focus (an emptied bound field writes null) or
 * from its enlarged editor; Enter inserts a line break. With `rowSpan` > 1 it fills the
 * height of its grid cell.
 */
export function TextArea(props: TextAreaProps) {
  const { field, value, onChange, placeholder, inputSize = 'sm', className = 'w-full', rows = 3, span, rowSpan } = props;
  const { t } = useInterfaceTranslation('controls');
  const view = useFieldPresentation(props);
  const { state } = view;
  const raw = state.connected ? state.value : value;
  const stored = raw === null || raw === undefined ? '' : String(raw);
  const [buffer, setBuffer] = useEditBuffer(stored);
  const [expanded, setExpanded] = useState(false);
  const write = (next: string) => {
    if (next === stored) return;
    if (state.connected) state.onChange(next === '' ? null : next);
    else onChange?.(next);
  };
  if (view.hidden) return null;
  const fill = rowSpan !== undefined && rowSpan > 1;
  return (
    <FieldFrame {...frameProps(view, field, span, className)} fill={fill}>
      <textarea
        {...fieldControlAria(view.ids, view)}
        className={`textarea ${inputSizeClass(inputSize, 'textarea')} w-full ${fill ? 'h-full' : ''} ${view.label ? 'pt-2' : ''}`}
        rows={rows}
        value={buffer}
        placeholder={placeholder}
        readOnly={view.readOnly}
        onChange={(event) => setBuffer(event.target.value)}
        onBlur={() => write(buffer)}
        onClick={(event) => view.readOnly && selectAllOnFocus(event)}
      />
      {!view.readOnly && <ExpandButton className="bottom-1 right-1" onClick={() => setExpanded(true)} />}
      <ExpandTextEditor
        isOpen={expanded}
        title={view.label ?? t('expand.textTitle')}
        initial={buffer}
        onCancel={() => setExpanded(false)}
        onConfirm={(edited) => {
          setExpanded(false);
          setBuffer(edited);
          write(edited);
        }}
      />
    </FieldFrame>
  );
}
