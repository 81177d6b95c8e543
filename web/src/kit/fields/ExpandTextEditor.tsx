import { useEffect, useRef, useState } from 'react';
import { ExpandEditorDialog } from './ExpandEditorDialog';

interface Props {
  isOpen: boolean;
  title: string;
  initial: string;
  onConfirm: (text: string) => void;
  onCancel: () => void;
}

/** The enlarged multi-line editor of a text field, focused 50 ms after opening. */
export function ExpandTextEditor({ isOpen, title, initial, onConfirm, onCancel }: Props) {
  const [text, setText] = useState(initial);
  const area = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    if (!isOpen) return;
    setText(initial);
    const timer = setTimeout(() => area.current?.focus(), 50);
    return () => clearTimeout(timer);
    // Loaded once per opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [isOpen]);
  return (
    <ExpandEditorDialog isOpen={isOpen} title={title} onConfirm={() => onConfirm(text)} onCancel={onCancel}>
      <textarea
        ref={area}
        className="textarea h-full w-full resize-none"
        style={{ lineHeight: 1.4 }}
        value={text}
        onChange={(event) => setText(event.target.value)}
      />
    </ExpandEditorDialog>
  );
}
