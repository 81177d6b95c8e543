import type { EntityRecord } from '../../core/coreTypes';
import { BoundedMap } from '../../utils/boundedMap';
import * as coreOps from '../../core/ops.generated';

/**
 * The core's answers by the texts they were made of: a page of rows asks for the same few
 * hundred names at each drawing (a client column, its select), and the rule is a function of
 * those three texts alone. Emptied when full.
 */
const answers = new BoundedMap<string, string>(4096);

const textOrNull = (v: unknown): v is string | null | undefined => v === null || v === undefined || typeof v === 'string';

/**
 * The legal entity's name, else the physical entity's last and first names; "" when neither:
 * the core's one rule for a client's name, which the client selects follow too. Only the
 * fields the name is made of cross the binding.
 */
export function entityPersonName(legalEntity: EntityRecord | null | undefined, physicalEntity: EntityRecord | null | undefined): string {
  const legal = legalEntity ? { Name: legalEntity.Name ?? null } : null;
  const physical = physicalEntity ? { LastName: physicalEntity.LastName ?? null, FirstName: physicalEntity.FirstName ?? null } : null;
  // Texts only in the key (a number or an object is read by the core's own rule, each time).
  if (!textOrNull(legal?.Name) || !textOrNull(physical?.LastName) || !textOrNull(physical?.FirstName))
    return coreOps.entityPersonName(legal, physical);
  const key = `${legal ? `L${legal.Name ?? '\u0002'}` : '-'}\u0001${physical ? `P${physical.LastName ?? '\u0002'}\u0001${physical.FirstName ?? '\u0002'}` : '-'}`;
  const known = answers.get(key);
  if (known !== undefined) return known;
  const name = coreOps.entityPersonName(legal, physical);
  answers.set(key, name);
  return name;
}
