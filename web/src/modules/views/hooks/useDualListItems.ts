// The moves of a dual-list editor over its ordered selection: reorders, additions from all
// items, removals and moves between the two sides. Nothing moves while read-only.
import { useMemo } from 'react';
import { DualListSide } from '../state/DualListSide';

export interface DualListItemsOptions<T> {
  allItems: readonly T[];
  setActiveItems: (update: (active: T[]) => T[]) => void;
  getItemKey: (item: T) => string;
  isReadOnly: boolean;
}

export interface DualListMoves {
  reorderItems: (from: number, to: number) => void;
  reorderMultipleItems: (keys: readonly string[], targetIndex: number) => void;
  addItem: (key: string, index?: number) => void;
  addItems: (keys: readonly string[], index?: number) => void;
  removeItem: (key: string) => void;
  removeItems: (keys: readonly string[]) => void;
  moveItem: (key: string, from: DualListSide, to: DualListSide, index?: number) => void;
  moveItems: (keys: readonly string[], from: DualListSide, to: DualListSide, index?: number) => void;
}

/** `items` inserted at `index` when 0 <= index <= length, else appended. */
function insertAt<T>(list: T[], items: T[], index?: number): T[] {
  if (index === undefined || index < 0 || index > list.length) return [...list, ...items];
  return [...list.slice(0, index), ...items, ...list.slice(index)];
}

export function useDualListItems<T>({ allItems, setActiveItems, getItemKey, isReadOnly }: DualListItemsOptions<T>): DualListMoves {
  return useMemo(() => {
    const edit = (update: (active: T[]) => T[]) => {
      if (!isReadOnly) setActiveItems(update);
    };
    const addItems = (keys: readonly string[], index?: number) =>
      edit((active) => {
        const taken = new Set(active.map(getItemKey));
        const added: T[] = [];
        for (const key of keys) {
          if (taken.has(key)) continue;
          const item = allItems.find((i) => getItemKey(i) === key);
          if (item === undefined) continue;
          taken.add(key);
          added.push(item);
        }
        return added.length === 0 ? active : insertAt(active, added, index);
      });
    const removeItems = (keys: readonly string[]) =>
      edit((active) => {
        const gone = new Set(keys);
        const kept = active.filter((i) => !gone.has(getItemKey(i)));
        return kept.length === active.length ? active : kept;
      });
    const moveItems = (keys: readonly string[], from: DualListSide, to: DualListSide, index?: number) => {
      if (keys.length === 0 || from === to) return;
      if (to === DualListSide.ACTIVE) addItems(keys, index);
      else removeItems(keys);
    };
    return {
      reorderItems: (from, to) =>
        edit((active) => {
          if (from === to || from < 0 || from >= active.length || to < 0 || to >= active.length) return active;
          const next = [...active];
          const [moved] = next.splice(from, 1);
          next.splice(to, 0, moved!);
          return next;
        }),
      reorderMultipleItems: (keys, targetIndex) =>
        edit((active) => {
          const moving = new Set(keys);
          const moved = active.filter((i) => moving.has(getItemKey(i)));
          if (moved.length === 0) return active;
          const others = active.filter((i) => !moving.has(getItemKey(i)));
          const before = active.slice(0, Math.max(0, targetIndex)).filter((i) => !moving.has(getItemKey(i))).length;
          return [...others.slice(0, before), ...moved, ...others.slice(before)];
        }),
      addItem: (key, index) => addItems([key], index),
      addItems,
      removeItem: (key) => removeItems([key]),
      removeItems,
      moveItem: (key, from, to, index) => moveItems([key], from, to, index),
      moveItems,
    };
  }, [allItems, setActiveItems, getItemKey, isReadOnly]);
}
