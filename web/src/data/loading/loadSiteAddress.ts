import { callCore } from '../../core/callCore';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';

/** The record's site with its address relation (one query of one record); the address is then read from the caches. */
export async function loadSiteAddress(record: EntityRecord | undefined, siteStore: EntityStore | undefined): Promise<void> {
  const siteId = record?.SiteId;
  if (!siteStore || typeof siteId !== 'string' || siteId === '') return;
  const filter = callCore<FilterGroup>('flatAnd', [callCore('rule', 'Id', siteId)]);
  await siteStore.getAll(1, 1, filter, ['Address']);
}
