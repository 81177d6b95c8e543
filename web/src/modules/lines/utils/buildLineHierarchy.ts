// The displayed tree of a line table: a line whose ParentId names a listed line is its child,
// every other line a root; siblings in order-key order (ties by id), displayed depth from the
// roots whatever the stored Level says.
import type { EntityRecord } from '../../../core/coreTypes';

export type SiblingPosition = 'first' | 'middle' | 'last' | 'only';

export interface LineHierarchy {
  roots: EntityRecord[];
  childrenById: ReadonlyMap<string, EntityRecord[]>;
  parentById: ReadonlyMap<string, EntityRecord>;
  /** The ids of the lines that have children. */
  parentIds: readonly string[];
}

const text = (v: unknown) => (typeof v === 'string' ? v : v === null || v === undefined ? '' : String(v));
const idOf = (line: EntityRecord) => text(line.Id);

/** Siblings' order: order keys compared by code unit, then ids, so equal keys stay stable. */
export function byPosition(a: EntityRecord, b: EntityRecord): number {
  const pa = text(a.Position);
  const pb = text(b.Position);
  if (pa !== pb) return pa < pb ? -1 : 1;
  const ia = idOf(a);
  const ib = idOf(b);
  return ia === ib ? 0 : ia < ib ? -1 : 1;
}

export function buildLineHierarchy(lines: readonly EntityRecord[]): LineHierarchy {
  const byId = new Map<string, EntityRecord>();
  for (const line of lines) byId.set(idOf(line), line);
  const roots: EntityRecord[] = [];
  const childrenById = new Map<string, EntityRecord[]>();
  const parentById = new Map<string, EntityRecord>();
  for (const line of lines) {
    const parentId = text(line.ParentId);
    const parent = parentId !== '' && parentId !== idOf(line) ? byId.get(parentId) : undefined;
    if (parent === undefined) {
      roots.push(line);
      continue;
    }
    parentById.set(idOf(line), parent);
    const siblings = childrenById.get(parentId);
    if (siblings) siblings.push(line);
    else childrenById.set(parentId, [line]);
  }
  roots.sort(byPosition);
  for (const siblings of childrenById.values()) siblings.sort(byPosition);
  return { roots, childrenById, parentById, parentIds: [...childrenById.keys()] };
}
