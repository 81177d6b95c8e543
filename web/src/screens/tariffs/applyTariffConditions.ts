import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import * as coreOps from '../../modules/tariffs/coreOps';

const SET_CONDITIONS_COMMAND = 'set-tariff-conditions';

/**
 * Replaces the conditions of a tariff by those ticked, each a key "<type>|<label>" (split at
 * its first "|": a label may hold one); the tariff rules mark the old conditions for deletion
 * and create the new ones locally. Answers how many were created (0 for a tariff without id).
 */
export function applyTariffConditions(tariff: EntityRecord, keys: Iterable<string>): number {
  if (typeof tariff.Id !== 'string' || tariff.Id === '') return 0;
  const conditions = [...keys].map((key) => {
    const at = key.indexOf('|');
    return { conditionType: Number(key.slice(0, at)), conditionLabel: key.slice(at + 1) };
  });
  const answer = getStoreByName('tariff')!.run((endpoint) => coreOps.executeCommandRule(endpoint, tariff, SET_CONDITIONS_COMMAND, { conditions }));
  return typeof answer?._createdCount === 'number' ? answer._createdCount : 0;
}
