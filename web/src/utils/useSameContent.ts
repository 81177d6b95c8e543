// A value rebuilt at every render with the same content as the previous one is replaced by the
// previous instance, so that what is memoised on it (rows, table props) is not rebuilt.
import { useRef } from 'react';

/** `next`, or the previous value while `same` finds them equal. */
export function useSameContent<T>(next: T, same: (a: NonNullable<T>, b: NonNullable<T>) => boolean): T {
  const kept = useRef(next);
  const previous = kept.current;
  if (previous !== next && !(previous != null && next != null && same(previous, next))) kept.current = next;
  return kept.current;
}
