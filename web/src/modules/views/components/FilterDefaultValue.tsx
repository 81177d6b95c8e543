// The default value editor of an active filter field in an editable preset: the registered
// editor of the filter screens when there is one, else a text field or a check box.
import type { FilterDefaultValueEditorProps } from '../state/viewSlots';
import { viewSlots } from '../state/viewSlots';

export function FilterDefaultValue({ item, onChange }: FilterDefaultValueEditorProps) {
  const Registered = viewSlots.FilterDefaultValueEditor;
  if (Registered) return <Registered item={item} onChange={onChange} />;
  const { spec } = item;
  if (spec.type === 'boolean')
    return <input type="checkbox" className="checkbox checkbox-sm" aria-label={item.label} checked={item.defaultValue === true} onChange={(e) => onChange(e.target.checked ? true : undefined)} />;
  if (spec.type === 'text')
    return (
      <input
        className="input input-xs input-bordered w-full"
        aria-label={item.label}
        placeholder={spec.placeholder ?? `${item.label}...`}
        value={typeof item.defaultValue === 'string' ? item.defaultValue : ''}
        onChange={(e) => onChange(e.target.value === '' ? undefined : e.target.value)}
      />
    );
  return null;
}
