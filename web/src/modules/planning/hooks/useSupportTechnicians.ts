// The support technicians of the shown appointments: requested, 200 appointment ids at a
// time, whenever the set of ids changes.
import { useEffect, useMemo, useRef } from 'react';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { sameValues } from '../../../utils/sameValues';
import { planningCore } from '../utils/planningCore';

export function useSupportTechnicians(appointmentIds: readonly string[]) {
  // Each build of the range gives a new list, nearly always the same ids in the same order: it is
  // compared as it comes before its ids are sorted again.
  const held = useRef<{ ids: readonly string[]; key: string } | null>(null);
  const key = useMemo(() => {
    const before = held.current;
    if (before && sameValues(before.ids, appointmentIds)) return before.key;
    const next = [...appointmentIds].sort().join(',');
    held.current = { ids: appointmentIds, key: next };
    return next;
  }, [appointmentIds]);
  useEffect(() => {
    if (key === '') return;
    const store = getStoreByName('interventionSupportTechnician')!;
    for (const tree of planningCore.supportRequests(key.split(','))) void store.getAll(500, 1, tree);
  }, [key]);
}
