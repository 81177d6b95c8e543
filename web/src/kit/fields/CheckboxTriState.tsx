const SIZE: Record<string, string> = { xs: 'h-3.5 w-3.5', sm: 'h-4 w-4', md: 'h-5 w-5', lg: 'h-6 w-6' };

interface Props {
  value: boolean | null;
  onChange: (value: boolean | null) => void;
  label?: string;
  inputSize?: 'xs' | 'sm' | 'md' | 'lg';
  className?: string;
  title?: string;
  readOnly?: boolean;
}

/** The three-state check box of the filters: a click moves null → true → false → null. */
export function CheckboxTriState({ value, onChange, label, inputSize = 'sm', className = '', title, readOnly = false }: Props) {
  const next = value === null ? true : value ? false : null;
  return (
    <button
      type="button"
      role="checkbox"
      aria-checked={value === null ? 'mixed' : value}
      className={`inline-flex items-center gap-2 ${className}`}
      title={title}
      disabled={readOnly}
      onClick={() => !readOnly && onChange(next)}
    >
      <span className={`relative inline-flex items-center justify-center rounded border border-base-content/40 ${SIZE[inputSize] ?? SIZE.sm}`}>
        {value === true && (
          <svg viewBox="0 0 16 16" className="h-full w-full" aria-hidden="true">
            <path d="M3.5 8.5l3 3 6-7" fill="none" stroke="currentColor" strokeWidth="2" />
          </svg>
        )}
        {value === null && <span className="h-0.5 w-1/2 bg-base-content/60" data-tri-null="" />}
      </span>
      {label && <span className="text-sm">{label}</span>}
    </button>
  );
}
