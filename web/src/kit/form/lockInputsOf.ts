import * as coreOps from '../../core/ops.generated';

export interface LockInputs {
  /** The entity has a lock machine. */
  governed: boolean;
  /** The record fields the locks of that field or action read. */
  dependsOn: readonly string[];
  /** The company parameters they read. */
  params: readonly string[];
  /** The other stores they read (an article's components): their changes can move the lock too. */
  reads: readonly string[];
}

const cache = new Map<string, LockInputs>();
const NONE: LockInputs = Object.freeze({ governed: false, dependsOn: Object.freeze([]), params: Object.freeze([]), reads: Object.freeze([]) });

/** What the locks of a field or an action of an entity read (asked of the core once, then kept). */
export function lockInputsOf(entity: string | undefined, kind: 'field' | 'action', name: string | undefined): LockInputs {
  if (!entity || !name) return NONE;
  const key = `${kind}\u0000${entity}\u0000${name}`;
  let inputs = cache.get(key);
  if (!inputs) {
    inputs = Object.freeze(coreOps.getLockInputs<LockInputs>(entity, kind, name));
    cache.set(key, inputs);
  }
  return inputs;
}
