// Click selection in a list: a plain click selects one item, Ctrl or Cmd toggles one, Shift
// adds the run from the anchor (the last plain or Ctrl click) to the clicked item.
import { useCallback, useRef } from 'react';

export interface ListSelectionOptions<T> {
  items: readonly T[];
  keyExtractor: (item: T) => string;
  selectedKeys: ReadonlySet<string>;
  onSelectionChange: (keys: Set<string>) => void;
}

interface ModifierEvent {
  shiftKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  preventDefault(): void;
}

export function useListSelection<T>({ items, keyExtractor, selectedKeys, onSelectionChange }: ListSelectionOptions<T>) {
  const anchor = useRef<number | null>(null);
  const handleItemClick = useCallback(
    (key: string, event: ModifierEvent) => {
      const index = items.findIndex((i) => keyExtractor(i) === key);
      if (index < 0) return;
      if (event.shiftKey && anchor.current !== null) {
        event.preventDefault();
        window.getSelection?.()?.removeAllRanges();
        const next = new Set(selectedKeys);
        const [from, to] = anchor.current < index ? [anchor.current, index] : [index, anchor.current];
        for (let i = from; i <= to && i < items.length; i += 1) next.add(keyExtractor(items[i]!));
        onSelectionChange(next);
        return;
      }
      if (event.ctrlKey || event.metaKey) {
        const next = new Set(selectedKeys);
        if (next.has(key)) next.delete(key);
        else next.add(key);
        anchor.current = index;
        onSelectionChange(next);
        return;
      }
      anchor.current = index;
      onSelectionChange(new Set([key]));
    },
    [items, keyExtractor, selectedKeys, onSelectionChange],
  );
  return { handleItemClick };
}
