import { callCore } from '../../core/callCore';
import type { RelationConfig } from './RelationConfig';

type Source = (entity: string) => RelationConfig | null;

const fromCore: Source = (entity) => callCore<RelationConfig | null>('relationConfig', entity);
let source: Source = fromCore;
const cache = new Map<string, RelationConfig | null>();

/** The relation configuration of an endpoint, or null when it has none. */
export function relationConfigOf(entity: string): RelationConfig | null {
  if (!cache.has(entity)) cache.set(entity, source(entity));
  return cache.get(entity) ?? null;
}

/** Tests hand their own configurations; null goes back to the core's. */
export function setRelationConfigSource(next: Source | null): void {
  source = next ?? fromCore;
  cache.clear();
}
