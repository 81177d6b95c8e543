import type { RelationConfig } from './RelationConfig';
import * as coreOps from '../../core/ops.generated';

const cache = new Map<string, RelationConfig | null>();

/** The relation configuration of an endpoint as the core declares it, or null when it has none. */
export function relationConfigOf(entity: string): RelationConfig | null {
  if (!cache.has(entity)) cache.set(entity, coreOps.entityRelationConfig(entity));
  return cache.get(entity) ?? null;
}
