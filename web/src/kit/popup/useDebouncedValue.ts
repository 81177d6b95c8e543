import { useEffect, useState } from 'react';

/** The value as it was when it last stayed unchanged for `delay` milliseconds. */
export function useDebouncedValue<T>(value: T, delay = 300): T {
  const [settled, setSettled] = useState(value);
  const unchanged = Object.is(value, settled);
  useEffect(() => {
    // Nothing to wait for while the value is the settled one: every field of a sheet holds one
    // of these, and a timer each at the sheet's mount was work for nothing.
    if (unchanged) return undefined;
    const timer = setTimeout(() => setSettled(value), delay);
    return () => clearTimeout(timer);
  }, [value, delay, unchanged]);
  return settled;
}
