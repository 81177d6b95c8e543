// The default value of a text filter field, with the first five suggestions of the typed text
// when the field offers suggestions (a later answer replaces an earlier one only if it is for
// the text still typed).
import { useEffect, useId, useState } from 'react';
import type { FilterDefaultValueEditorProps } from '../state/viewSlots';

const SUGGESTIONS = 5;

export function TextDefaultEditor({ item, onChange }: FilterDefaultValueEditorProps) {
  const { spec } = item;
  const value = typeof item.defaultValue === 'string' ? item.defaultValue : '';
  const [suggestions, setSuggestions] = useState<string[]>([]);
  const listId = useId();
  const suggest = spec.getSuggestions;
  useEffect(() => {
    if (!suggest || value === '') {
      setSuggestions([]);
      return;
    }
    let live = true;
    suggest(spec.fieldName, value, 1).then(
      (found) => live && setSuggestions(found.slice(0, SUGGESTIONS)),
      () => live && setSuggestions([]),
    );
    return () => {
      live = false;
    };
  }, [suggest, spec.fieldName, value]);
  return (
    <>
      <input
        className="input input-xs input-bordered w-full"
        aria-label={item.label}
        placeholder={spec.placeholder ?? `${item.label}...`}
        list={suggest ? listId : undefined}
        value={value}
        onChange={(e) => onChange(e.target.value === '' ? undefined : e.target.value)}
      />
      {suggest && (
        <datalist id={listId}>
          {suggestions.map((s) => (
            <option key={s} value={s} />
          ))}
        </datalist>
      )}
    </>
  );
}
