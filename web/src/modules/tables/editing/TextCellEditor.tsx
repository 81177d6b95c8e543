import { type RefObject, useRef, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { TextInput } from '../../../kit/fields/TextInput';
import type { BarEditorProps } from './BarEditorProps';

export interface TextCellEditorProps extends BarEditorProps {
  suggestionsProvider?: (query: string, record: EntityRecord) => Promise<string[]>;
  row?: EntityRecord;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** A text field reporting every keystroke; with a suggestion source, choosing a suggestion writes it. */
export function TextCellEditor({ value, onChange, readOnly, inputRef, commit, suggestionsProvider, row }: TextCellEditorProps) {
  const [suggestions, setSuggestions] = useState<string[]>([]);
  const [searching, setSearching] = useState(false);
  const ticket = useRef(0);
  if (!suggestionsProvider)
    return (
      <input
        ref={inputRef as RefObject<HTMLInputElement>}
        type="text"
        className="input input-xs min-w-0 flex-1"
        data-bar-input=""
        readOnly={readOnly}
        value={text(value)}
        onChange={(event) => onChange(event.target.value)}
      />
    );
  const search = (query: string) => {
    const mine = ++ticket.current;
    setSearching(true);
    suggestionsProvider(query, row ?? {})
      .catch(() => [] as string[])
      .then((found) => {
        if (mine !== ticket.current) return;
        setSuggestions(found);
        setSearching(false);
      });
  };
  return (
    <TextInput
      variant="bare"
      className="input input-xs min-w-0 flex-1"
      immediateChange
      value={text(value)}
      onChange={(next) => onChange(next ?? '')}
      readOnly={readOnly}
      inputRef={inputRef as RefObject<HTMLInputElement>}
      onSearch={search}
      suggestions={suggestions}
      isSearching={searching}
      onSuggestionSelect={(chosen) => commit(chosen)}
    />
  );
}
