import type { CSSProperties, MouseEvent, ReactNode } from 'react';
import { useFieldConflictText } from '../form/useFieldConflicts';
import type { FieldIds } from './FieldIds';
import '../kit.css';

interface Props {
  field?: string;
  label?: string;
  error?: string;
  isModified?: boolean;
  /** The label carries the required mark. */
  required?: boolean;
  /** "<store>:<record id>" of the bound record (`data-record`), so that a refused save can focus the field. */
  record?: string;
  tooltip?: string;
  span?: number;
  /** The field fills the height of its grid cell (multi-line controls spanning rows). */
  fill?: boolean;
  className?: string;
  style?: CSSProperties;
  /** Ties the label, the error and the lock reason to the control (see `fieldControlAria`). */
  ids?: FieldIds;
  children?: ReactNode;
}

/** The required mark after a label; the control itself says it with aria-required. */
function RequiredMark() {
  return (
    <span className="field-required-mark" aria-hidden>
      {' *'}
    </span>
  );
}

/** A click on the label focuses the control, whatever its kind (a native input, a button, an editor). */
function focusControl(event: MouseEvent<HTMLLabelElement>, id: string) {
  event.preventDefault();
  const control = document.getElementById(id);
  if (control && !control.contains(document.activeElement)) control.focus();
}

/**
 * The block every bound field is drawn in: `data-field`, the lock reason as tooltip, the
 * "field-error" / "field-modified" classes, the grid span, the error tooltip of the inner
 * block, and the floating label cutting the input's top border. With `ids`, the label names
 * the control and the error and lock reason are kept, unseen, as its description.
 */
export function FieldFrame({ field, label, error, isModified, required, record, tooltip, span, fill, className = '', style, ids, children }: Props) {
  const mark = error ? 'field-error' : isModified ? 'field-modified' : '';
  // Another user's value waiting on a field the user changed too: marked with who and when.
  const conflict = useFieldConflictText(record, field);
  return (
    <div
      data-field={field}
      data-record={record}
      data-required={required ? '' : undefined}
      data-conflict={conflict?.text}
      title={conflict ? (tooltip ? `${tooltip}\n${conflict.text}` : conflict.text) : tooltip}
      className={`relative ${mark} ${conflict ? 'field-conflict' : ''} ${fill ? 'h-full' : ''} ${className}`}
      style={span && span > 1 ? { gridColumn: `span ${span} / span ${span}`, ...style } : style}
    >
      <div className={`relative w-full ${fill ? 'h-full' : ''} ${error ? 'tooltip tooltip-error tooltip-bottom' : ''}`} data-tip={error}>
        {label &&
          (ids ? (
            <label
              id={ids.label}
              htmlFor={ids.control}
              className="field-floating-label"
              title={tooltip ? undefined : label}
              onClick={(event) => focusControl(event, ids.control)}
            >
              {label}
              {required && <RequiredMark />}
            </label>
          ) : (
            <span className="field-floating-label" title={tooltip ? undefined : label}>
              {label}
              {required && <RequiredMark />}
            </span>
          ))}
        {children}
        {conflict && (
          <span className="field-conflict-note" aria-hidden>
            {conflict.note}
          </span>
        )}
        {ids && error && (
          <span id={ids.error} hidden>
            {error}
          </span>
        )}
        {ids && tooltip && (
          <span id={ids.reason} hidden>
            {tooltip}
          </span>
        )}
      </div>
    </div>
  );
}
