import { useState } from 'react';

/**
 * The text a field is editing: set by typing, and reset to `shown` whenever that changes
 * (a rule, another window or a revert wrote the stored value).
 */
export function useEditBuffer(shown: string): [string, (text: string) => void] {
  const [buffer, setBuffer] = useState(shown);
  const [last, setLast] = useState(shown);
  if (shown !== last) {
    setLast(shown);
    setBuffer(shown);
  }
  return [buffer, setBuffer];
}
