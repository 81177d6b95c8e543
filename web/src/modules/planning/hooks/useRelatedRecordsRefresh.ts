// The records the shown appointments name (their client at site and its client, site and
// address, technician, intervention type, the fields' relations) that the session does not hold:
// fetched by Id, so that the cards' texts and the area marks do not depend on how each
// appointment came into the cache (a range load expands the chosen fields' relations, a sheet
// or a list does not). The page is told when a displayed text or an area changed.
import { useEffect, useRef } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { LOAD_BY_IDS_PAGE_SIZE, loadByIds } from '../../../data/loading/loadByIds';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { lineStoresOf } from '../utils/fieldLines';
import { planningCore, type PlanningFieldCatalog } from '../utils/planningCore';

type Chains = PlanningFieldCatalog['chains'];

/** The ids, by store, of the first record missing on each appointment's path of each chain. */
export function missingRelatedIds(records: readonly (EntityRecord | undefined)[], paths: readonly string[], chains: Chains): Map<string, Set<string>> {
  const missing = new Map<string, Set<string>>();
  for (const record of records) {
    if (!record) continue;
    for (const path of paths) {
      let current: EntityRecord | undefined = record;
      for (const link of chains[path] ?? []) {
        const id: unknown = current[link.fk];
        if (typeof id !== 'string' || id === '') break;
        const next: EntityRecord | undefined = getStoreByName(link.store)?.getById(id) ?? undefined;
        if (!next) {
          if (getStoreByName(link.store)) {
            const ids = missing.get(link.store) ?? new Set<string>();
            ids.add(id);
            missing.set(link.store, ids);
          }
          break;
        }
        current = next;
      }
    }
  }
  return missing;
}

/** The geographical area of the appointment's address, through its client at site and site. */
function areaOf(record: EntityRecord | undefined): unknown {
  const step = (store: string, id: unknown) => (typeof id === 'string' && id !== '' ? getStoreByName(store)?.getById(id) : undefined);
  const siteClient = step('siteClient', record?.SiteClientId);
  const address = step('address', step('site', siteClient?.SiteId)?.AddressId);
  return address?.GeographicalAreaId ?? null;
}

/**
 * Fetches the related records the appointments miss and calls `onChange` when, after a change
 * of one of the stores they come from (at most once a frame), a field's text or an appointment's
 * area differs from before. Each missing id is asked for once while the hook lives.
 */
export function useRelatedRecordsRefresh(
  appointmentIds: readonly string[],
  keys: readonly string[],
  catalog: PlanningFieldCatalog | null,
  onChange: () => void,
): void {
  const asked = useRef(new Map<string, Set<string>>());
  const changed = useRef(onChange);
  changed.current = onChange;
  // Each build of the range gives a new list: the same ids keep the effect (and its snapshot of
  // every text) from running again at each move of one appointment.
  const held = useRef(appointmentIds);
  if (held.current !== appointmentIds && (held.current.length !== appointmentIds.length || appointmentIds.some((id, i) => id !== held.current[i]))) held.current = appointmentIds;
  const ids = held.current;

  useEffect(() => {
    if (!catalog) return;
    const { paths } = planningCore.expandPaths(keys);
    // The intervention type gives the events' titles and colours, whatever the fields shown.
    const wanted = catalog.chains.interventionType && !paths.includes('interventionType') ? [...paths, 'interventionType'] : paths;
    const stores = [...new Set([...lineStoresOf(catalog, keys), ...wanted.flatMap((p) => (catalog.chains[p] ?? []).map((l) => l.store)), 'siteClient', 'site', 'address'])];
    const appointments = getStoreByName('appointment')!;

    const fetchMissing = () => {
      const missing = missingRelatedIds(ids.map((id) => appointments.getById(id)), wanted, catalog.chains);
      for (const [store, ids] of missing) {
        const done = asked.current.get(store) ?? new Set<string>();
        asked.current.set(store, done);
        const fresh = [...ids].filter((id) => !done.has(id));
        for (const id of fresh) done.add(id);
        for (let i = 0; i < fresh.length; i += LOAD_BY_IDS_PAGE_SIZE) void loadByIds(store, fresh.slice(i, i + LOAD_BY_IDS_PAGE_SIZE)).catch(() => undefined);
      }
    };
    const snapshot = () => {
      const texts = keys.length > 0 && ids.length > 0 ? planningCore.fieldValues(ids, keys) : {};
      return JSON.stringify([texts, ids.map((id) => areaOf(appointments.getById(id)))]);
    };

    let last = snapshot();
    fetchMissing();
    // A change of an appointment (a new technician, client or type) may name a record not held:
    // only that is looked for; its own texts are the page's to follow.
    let frame: number | null = null;
    let related = false;
    const wake = (ofRelated: boolean) => () => {
      related ||= ofRelated;
      if (frame !== null) return;
      frame = requestAnimationFrame(() => {
        frame = null;
        fetchMissing();
        if (!related) return;
        related = false;
        const next = snapshot();
        if (next === last) return;
        last = next;
        changed.current();
      });
    };
    const unsubscribe = [
      // A line that reads another appointment (the original one) follows the appointments' store too.
      appointments.mirror.subscribe(wake(stores.includes('appointment'))),
      ...stores.flatMap((name) => {
        const store = name === 'appointment' ? undefined : getStoreByName(name);
        return store ? [store.mirror.subscribe(wake(true))] : [];
      }),
    ];
    return () => {
      for (const off of unsubscribe) off();
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [ids, keys, catalog]);
}
