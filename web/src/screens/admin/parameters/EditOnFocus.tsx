// A row of the search's results drawn as its label and value, in the box its control would
// draw, until it is focused or clicked: then its control is made and takes the focus. A first
// letter finds a screenful of rows at once, and styling and laying out that many form
// controls was most of its frame; a row the user only looks at never needs one.
import { ChevronDown } from 'lucide-react';
import { type KeyboardEvent, type Ref, useLayoutEffect, useRef, useState, type ReactNode } from 'react';

export interface PlainField {
  /** "input": a text box; "select": the select's button; "checkbox": the box and its label. */
  kind: 'input' | 'select' | 'checkbox';
  label?: string;
  /** The value as the control shows it ("true" for a ticked box). */
  text: string;
  /** A select's value is one of its options (drawn bolder, as the select draws its options). */
  option?: boolean;
  /** Shown dimmed when the value is empty, as the control's placeholder. */
  placeholder?: string;
  prefix?: string;
  suffix?: string;
  readOnly: boolean;
  readOnlyReason?: string;
  isModified: boolean;
}

/** What takes the focus in a control just made: its input, button or editor. */
const CONTROL = 'input:not([type=hidden]), textarea, button, [contenteditable=true], [tabindex="0"]';

type Entry = 'keyboard' | 'pointer' | 'act';

/**
 * `plain` until the row is focused by the keyboard, clicked or typed on, then `children` (its
 * control), focused: from the keyboard with its text selected, as a tab into a field selects
 * it; from a click with the caret at the end, a select's list opened, a box ticked. Escape
 * leaves the control (its entry written, as on any loss of focus) and keeps the focus on the
 * row at rest, where Enter, F2 or a typed letter start editing again.
 */
export function EditOnFocus({ plain, id, children }: { plain: PlainField; id?: string; children: ReactNode }) {
  const [live, setLive] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const rest = useRef<HTMLDivElement>(null);
  // How the row is being entered; "left": the focus comes back to it from its control.
  const state = useRef<Entry | 'pressed' | 'left' | null>(null);
  // A list that draws another row in this place (`id`: which row; its elements kept, their
  // text changed) shows that one at rest, with no control of the former, no entry under way
  // and no focus to give back.
  const [shownId, setShownId] = useState(id);
  if (shownId !== id) {
    setShownId(id);
    setLive(false);
    state.current = null;
  }
  useLayoutEffect(() => {
    if (!live) {
      if (state.current === 'left') rest.current?.focus();
      return;
    }
    const entry = state.current;
    state.current = null;
    const control = box.current?.querySelector<HTMLElement>(CONTROL);
    if (!control) return;
    control.focus();
    if (control instanceof HTMLInputElement && control.type === 'text') {
      if (entry === 'pointer') control.setSelectionRange(control.value.length, control.value.length);
      else control.select();
    }
    // A click (or Space, Enter) on a box or a select does what it would have done on the control.
    if ((entry === 'pointer' || entry === 'act') && plain.kind !== 'input' && !plain.readOnly) control.click();
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once, when the control is made
  }, [live]);
  if (live)
    return (
      <div
        ref={box}
        className="contents"
        onKeyDown={(event) => {
          if (event.key !== 'Escape' || event.defaultPrevented) return;
          // The control writes its entry on the blur; a select handles its own Escape.
          (document.activeElement as HTMLElement | null)?.blur();
          state.current = 'left';
          setLive(false);
        }}
      >
        {children}
      </div>
    );
  const enter = (entry: Entry) => {
    state.current = entry;
    setLive(true);
  };
  return (
    <PlainBox
      plain={plain}
      boxRef={rest}
      // A tab into the row makes its control; a press waits for its click (the control then
      // made under the pointer gets no half of the click).
      onFocus={() => {
        if (state.current === null) enter('keyboard');
      }}
      onBlur={() => {
        state.current = null;
      }}
      onPointerDown={() => {
        if (state.current === null) state.current = 'pressed';
      }}
      onClick={() => enter('pointer')}
      onKeyDown={(event) => {
        const key = event.key;
        const act = plain.kind !== 'input' && (key === ' ' || key === 'Enter');
        if (!act && key !== 'Enter' && key !== 'F2' && (key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey)) return;
        // A printable key goes on to the control made, which has the focus by then.
        if (act || key === 'Enter' || key === 'F2') event.preventDefault();
        enter(act ? 'act' : 'keyboard');
      }}
    />
  );
}

interface PlainBoxProps {
  plain: PlainField;
  boxRef: Ref<HTMLDivElement>;
  onFocus: () => void;
  onBlur: () => void;
  onPointerDown: () => void;
  onClick: () => void;
  onKeyDown: (event: KeyboardEvent<HTMLDivElement>) => void;
}

/**
 * The control's frame, label and box (or check box), the value as text, drawn to the pixel as
 * the control draws it: an input centres its text half a pixel lower than a box of text, and
 * its placeholder two pixels above its text.
 */
function PlainBox({ plain, boxRef, ...handlers }: PlainBoxProps) {
  const { kind, label, text, option, placeholder, prefix, suffix, readOnly, readOnlyReason, isModified } = plain;
  const mark = isModified ? 'field-modified' : '';
  const focusable = { ref: boxRef, tabIndex: 0, 'aria-label': label, 'aria-readonly': readOnly || undefined, ...handlers };
  if (kind === 'checkbox') {
    // With a label, the click is the whole line's, as a label's is its box's.
    const { onClick, ...own } = focusable;
    const tick = (
      <span
        {...(label ? own : focusable)}
        role="checkbox"
        aria-checked={text === 'true'}
        className={`checkbox checkbox-sm field-box ${readOnly ? 'pointer-events-none' : ''}`}
      />
    );
    if (!label) return <span className={`inline-block ${mark}`} data-plain>{tick}</span>;
    return (
      <div className={`relative w-full ${mark}`} title={readOnlyReason} data-plain>
        <div className="flex min-h-[2rem] cursor-pointer items-center gap-2" onClick={onClick}>
          {tick}
          <span className="text-sm">{label}</span>
        </div>
      </div>
    );
  }
  const select = kind === 'select' && !readOnly;
  return (
    <div className={`relative w-full ${mark}`} title={readOnlyReason} data-plain>
      {label && <span className="field-floating-label">{label}</span>}
      {prefix && <span className="pointer-events-none absolute left-2 top-1/2 z-[1] -translate-y-1/2 text-xs opacity-60">{prefix}</span>}
      {select ? (
        <div {...focusable} role="combobox" aria-haspopup="listbox" aria-expanded={false} className="btn btn-sm w-full flex-nowrap justify-between font-normal">
          <span className="min-w-0 flex-1 truncate text-left">{text !== '' && <span className={option ? 'font-medium' : ''}>{text}</span>}</span>
          <ChevronDown className="size-3.5 opacity-60" aria-hidden />
        </div>
      ) : (
        <div
          {...focusable}
          role="textbox"
          className={`field-box input input-sm w-full flex-nowrap overflow-hidden whitespace-nowrap ${label ? 'pt-[5px]' : 'pt-px'} ${prefix ? 'pl-7' : ''} ${suffix ? 'pr-10' : ''}`}
        >
          {text !== '' ? text : placeholder ? <span className="relative -top-[1.5px] opacity-50">{placeholder}</span> : null}
        </div>
      )}
      {suffix && <span className="pointer-events-none absolute right-2 top-1/2 z-[1] -translate-y-1/2 text-xs opacity-60">{suffix}</span>}
    </div>
  );
}
