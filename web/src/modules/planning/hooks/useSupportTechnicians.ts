// The support technicians of the shown appointments: requested, 200 appointment ids at a
// time, whenever the set of ids changes.
import { useEffect, useMemo } from 'react';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { planningCore } from '../utils/planningCore';

export function useSupportTechnicians(appointmentIds: readonly string[]) {
  const key = useMemo(() => [...appointmentIds].sort().join(','), [appointmentIds]);
  useEffect(() => {
    if (key === '') return;
    const store = getStoreByName('interventionSupportTechnician')!;
    for (const tree of planningCore.supportRequests(key.split(','))) void store.getAll(500, 1, tree);
  }, [key]);
}
