import { useFormField } from '../../kit/form/useFormField';

export interface CodeOption {
  /** The stored value; null is a choice of its own. */
  value: string | number | null;
  label: string;
}

const keyOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** A field chosen among a few fixed codes, with no empty choice besides the options. */
export function CodeSelect({ field, options }: { field: string; options: readonly CodeOption[] }) {
  const bound = useFormField(field);
  const current = keyOf(bound.value);
  return (
    <label className="flex flex-col gap-1" data-field={field}>
      <span className={`text-xs font-medium ${bound.isModified ? 'text-warning' : 'opacity-70'}`}>{bound.label}</span>
      <select
        className="select select-sm w-full"
        value={current}
        disabled={bound.disabled}
        title={bound.readOnlyReason}
        onChange={(event) => {
          const chosen = options.find((o) => keyOf(o.value) === event.target.value);
          if (chosen) bound.onChange(chosen.value);
        }}
      >
        {options.map((o) => (
          <option key={keyOf(o.value)} value={keyOf(o.value)}>
            {o.label}
          </option>
        ))}
      </select>
    </label>
  );
}
