import type { EntityRecord } from '../../core/coreTypes';
import { loadEntityRelations } from '../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { entityTabTargets } from '../../modules/tabs/utils/entityTabTargets';
import * as coreOps from '../../modules/agencies/coreOps';

const COPY_COMMAND = 'create-agency-from-source';

/**
 * Copies an agency with its header lines into a new agency named "Copie de …" (the core's
 * name rule) and opens the copy's sheet; the copy stays local until it is saved. An agency
 * that has an id is saved and reloaded first, so the copy is made from it as stored.
 */
export async function duplicateAgency(agency: EntityRecord): Promise<void> {
  const agencies = getStoreByName('agency');
  if (!agencies) return;
  const id = typeof agency.Id === 'string' && agency.Id !== '' ? agency.Id : null;
  if (id !== null) {
    try {
      await agencies.save(id);
      await loadEntityRelations('agency', id);
    } catch {
      // The store has shown why: nothing is copied.
      return;
    }
  }
  const source = (id !== null ? agencies.getById(id) : undefined) ?? agency;
  const name = coreOps.agencyCopyName(source);
  const answer = agencies.run((endpoint) => coreOps.executeCommandRule(endpoint, source, COPY_COMMAND, { name }));
  const createdId = answer?._createdId;
  if (typeof createdId !== 'string' || createdId === '') {
    console.warn("[duplicateAgency] la rule n'a pas produit d'agence (pré-condition non satisfaite ?).");
    return;
  }
  if (!entityTabTargets.byEndpoint('agency')?.sheet) {
    console.warn(`[duplicateAgency] agence dupliquée (Id=${createdId}), mais pas de sheet configurée côté front.`);
    return;
  }
  await openSheet('agency', createdId);
}
