import type { Ref } from 'react';
import { FieldFrame } from './FieldFrame';
import { fieldControlAria } from './fieldControlAria';
import { useFieldPresentation } from './useFieldPresentation';

export interface CheckboxProps {
  field?: string;
  checked?: boolean;
  /** Gets the new boolean. */
  onChange?: (checked: boolean) => void;
  label?: string;
  inputSize?: 'xs' | 'sm' | 'md' | 'lg';
  className?: string;
  readOnly?: boolean;
  readOnlyReason?: string;
  isModified?: boolean;
  error?: string;
  labelPosition?: 'right' | 'left';
  span?: number;
  inputRef?: Ref<HTMLInputElement>;
}

const BOX: Record<string, string> = { xs: 'checkbox-xs', sm: 'checkbox-sm', md: '', lg: 'checkbox-lg' };
const LINE: Record<string, string> = { xs: 'min-h-[1.5rem]', sm: 'min-h-[2rem]', md: 'min-h-[3rem]', lg: 'min-h-[4rem]' };

/** The check box: each click writes the new boolean (bound: through the record's store). */
export function Checkbox(props: CheckboxProps) {
  const { field, checked, onChange, inputSize = 'sm', className = '', labelPosition = 'right', span, inputRef } = props;
  const view = useFieldPresentation(props);
  const { state } = view;
  const value = state.connected ? state.value === true : checked === true;
  if (view.hidden) return null;
  const box = (
    <input
      ref={inputRef}
      type="checkbox"
      {...(view.label ? fieldControlAria(view.ids, view) : {})}
      className={`checkbox ${BOX[inputSize] ?? ''} ${view.readOnly ? 'pointer-events-none' : ''}`}
      checked={value}
      aria-readonly={view.readOnly || undefined}
      onChange={(event) => {
        if (view.readOnly) return;
        const next = event.target.checked;
        if (state.connected) state.onChange(next);
        else onChange?.(next);
      }}
    />
  );
  if (!view.label) {
    const mark = view.error ? 'field-error' : view.isModified ? 'field-modified' : '';
    return (
      <span className={`inline-block ${mark} ${className}`} data-field={field}>
        {box}
      </span>
    );
  }
  return (
    <FieldFrame field={field} error={view.error} isModified={view.isModified} tooltip={view.tooltip} span={span} className={className} ids={view.ids}>
      <label className={`flex cursor-pointer items-center gap-2 ${LINE[inputSize] ?? ''} ${labelPosition === 'left' ? 'flex-row-reverse justify-end' : ''}`}>
        {box}
        <span className="text-sm">{view.label}</span>
      </label>
    </FieldFrame>
  );
}
