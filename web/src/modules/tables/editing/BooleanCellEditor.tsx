import type { KeyboardEvent, RefObject } from 'react';
import { tableText } from './tableText';
import type { BarEditorProps } from './BarEditorProps';

/**
 * "Cocher" and "Décocher": a click writes true or false to the selected cells. The button
 * that would change the value carries the autofocus mark; the arrows move between the two.
 */
export function BooleanCellEditor({ value, readOnly, inputRef, commit }: BarEditorProps) {
  const checked = value === true;
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>, target: boolean) => {
    if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
      event.preventDefault();
      const sibling = event.key === 'ArrowRight' ? event.currentTarget.nextElementSibling : event.currentTarget.previousElementSibling;
      (sibling as HTMLElement | null)?.focus();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      event.stopPropagation();
      if (!readOnly) commit(target);
    }
  };
  const button = (target: boolean) => {
    const focused = target ? !checked : checked;
    return (
      <button
        type="button"
        ref={focused ? (inputRef as RefObject<HTMLButtonElement>) : undefined}
        className={`btn btn-xs ${target ? 'btn-success' : 'btn-ghost'}`}
        title={tableText(target ? 'cellEdit.boolean.checkTitle' : 'cellEdit.boolean.uncheckTitle')}
        data-autofocus={focused ? 'true' : undefined}
        data-boolean-choice={String(target)}
        disabled={readOnly}
        onClick={() => commit(target)}
        onKeyDown={(event) => onKeyDown(event, target)}
      >
        {tableText(target ? 'cellEdit.boolean.check' : 'cellEdit.boolean.uncheck')}
      </button>
    );
  };
  return (
    <div className="flex items-center gap-1" data-boolean-editor="">
      {button(true)}
      {button(false)}
    </div>
  );
}
