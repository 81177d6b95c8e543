import type { BoardItemKey } from '../state/boardTypes';

export type BoardItemKind = 'module' | 'box' | 'tile';

export function itemKey(kind: BoardItemKind, id: string): BoardItemKey {
  return `${kind}:${id}`;
}

/** The kind and id of an item key, split at the first colon. */
export function splitItemKey(key: BoardItemKey): { kind: BoardItemKind; id: string } {
  const at = key.indexOf(':');
  return { kind: key.slice(0, at) as BoardItemKind, id: key.slice(at + 1) };
}
