// The appointments without a start date that the store holds, whatever loaded them, loaded
// once (200 of them) as soon as the relations to load are known, and searched by number or reason.
import { type MutableRefObject, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { relationsOfPaths } from '../utils/relationsOfPaths';
import { useHeldStoreVersion } from './useHeldStoreVersion';
import type { LoadedPlanningFieldCatalog } from './usePlanningFieldCatalog';
import * as coreOps from '../../../core/ops.generated';

export const UNSCHEDULED_PAGE_SIZE = 200;

const isEmpty = (v: unknown) => v === null || v === undefined || v === '';

/** `held`: while set, the store's changes wake no render (a gesture's write; see useHeldStoreVersion). */
export function useUnscheduledAppointments(expandPaths: string[] | null, catalog: LoadedPlanningFieldCatalog | null, held?: MutableRefObject<boolean>) {
  const store = getStoreByName('appointment')!;
  const version = useHeldStoreVersion(store, held);
  const [isLoading, setLoading] = useState(true);
  const [searchQuery, setSearchQuery] = useState('');
  const loaded = useRef(false);

  const load = useCallback(() => {
    if (!expandPaths) return;
    const { relations, navigationToStore } = relationsOfPaths(expandPaths, catalog);
    const tree = coreOps.flatAnd([coreOps.rule('StartDatetime', null)]);
    setLoading(true);
    void store.getAll(UNSCHEDULED_PAGE_SIZE, 1, tree as never, relations, null, navigationToStore).finally(() => setLoading(false));
  }, [expandPaths, catalog, store]);

  useEffect(() => {
    if (!expandPaths || loaded.current) return;
    loaded.current = true;
    load();
  }, [expandPaths, load]);

  const appointments = useMemo<EntityRecord[]>(
    () => store.getItems().filter((r) => isEmpty(r.StartDatetime)),
    [store, version], // eslint-disable-line react-hooks/exhaustive-deps
  );
  const filteredAppointments = useMemo(() => {
    const q = searchQuery.trim().toLowerCase();
    if (q === '') return appointments;
    return appointments.filter((a) => [a.AppointmentNumber, a.InterventionReason].some((v) => typeof v === 'string' && v.toLowerCase().includes(q)));
  }, [appointments, searchQuery]);

  return {
    appointments,
    filteredAppointments,
    isLoading,
    searchQuery,
    setSearchQuery,
    clearSearch: () => setSearchQuery(''),
    refreshList: load,
    totalCount: appointments.length,
  };
}
