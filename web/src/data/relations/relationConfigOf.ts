import { callCore } from '../../core/callCore';
import type { RelationConfig } from './RelationConfig';

const cache = new Map<string, RelationConfig | null>();

/** The relation configuration of an endpoint as the core declares it, or null when it has none. */
export function relationConfigOf(entity: string): RelationConfig | null {
  if (!cache.has(entity)) cache.set(entity, callCore<RelationConfig | null>('entityRelationConfig', entity));
  return cache.get(entity) ?? null;
}
