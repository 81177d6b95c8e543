import { useCallback, useState } from 'react';

export interface CollapsibleSections {
  toggle: (key: string) => void;
  isCollapsed: (key: string) => boolean;
}

/** One collapsed flag per card key, each starting at `defaultCollapsed`; an unknown key reports the default. */
export function useCollapsibleSections(keys: readonly string[], defaultCollapsed = true): CollapsibleSections {
  const [flags, setFlags] = useState<Record<string, boolean>>(() => Object.fromEntries(keys.map((k) => [k, defaultCollapsed])));
  const toggle = useCallback(
    (key: string) => {
      if (!keys.includes(key)) return;
      setFlags((current) => ({ ...current, [key]: !(current[key] ?? defaultCollapsed) }));
    },
    [keys, defaultCollapsed],
  );
  const isCollapsed = useCallback((key: string) => (keys.includes(key) ? (flags[key] ?? defaultCollapsed) : defaultCollapsed), [keys, flags, defaultCollapsed]);
  return { toggle, isCollapsed };
}
