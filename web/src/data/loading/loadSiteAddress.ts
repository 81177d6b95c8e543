import type { EntityRecord } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';
import * as coreOps from '../../core/ops.generated';

/** The record's site with its address relation (one query of one record); the address is then read from the caches. */
export async function loadSiteAddress(record: EntityRecord | undefined, siteStore: EntityStore | undefined): Promise<void> {
  const siteId = record?.SiteId;
  if (!siteStore || typeof siteId !== 'string' || siteId === '') return;
  const filter = coreOps.flatAnd([coreOps.rule('Id', siteId)]);
  await siteStore.getAll(1, 1, filter, ['Address']);
}
