import type { LockInputs } from '../../core/types/store';
import * as coreOps from '../../core/ops.generated';

export type { LockInputs } from '../../core/types/store';

const cache = new Map<string, LockInputs>();
const NONE: LockInputs = Object.freeze({ governed: false, dependsOn: Object.freeze([]), params: Object.freeze([]), reads: Object.freeze([]) });

/** What the locks of a field or an action of an entity read (asked of the core once, then kept). */
export function lockInputsOf(entity: string | undefined, kind: 'field' | 'action', name: string | undefined): LockInputs {
  if (!entity || !name) return NONE;
  const key = `${kind}\u0000${entity}\u0000${name}`;
  let inputs = cache.get(key);
  if (!inputs) {
    inputs = Object.freeze(coreOps.getLockInputs(entity, kind, name));
    cache.set(key, inputs);
  }
  return inputs;
}
