// Other users' changes that the cache cannot apply (an appointment moved into the range from
// elsewhere, a new one, an unknown unavailability): their ids are queued and loaded 100 ms
// after the first one.
import { useEffect, useRef } from 'react';
import type { StoreEvent } from '../../../core/coreTypes';
import { storeEventBus } from '../../../data/events/storeEventBus';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { planningCore, type PlanningViewMode } from '../utils/planningCore';
import { relationsOfPaths } from '../utils/relationsOfPaths';
import type { LoadedPlanningFieldCatalog } from './usePlanningFieldCatalog';
import { PLANNING_PAGE_SIZE } from './usePlanningDateFetch';
import * as coreOps from '../../../core/ops.generated';

export const LIVE_REFRESH_DELAY_MS = 100;

export function usePlanningRealtimeSync(currentDate: string, viewMode: PlanningViewMode, expandPaths: string[] | null, catalog: LoadedPlanningFieldCatalog | null) {
  const inputs = useRef({ currentDate, viewMode, expandPaths, catalog });
  inputs.current = { currentDate, viewMode, expandPaths, catalog };

  useEffect(() => {
    const appointments = new Set<string>();
    const unavailabilities = new Set<string>();
    let timer: ReturnType<typeof setTimeout> | null = null;
    // Called with the ids gathered, never none: the rule is there.
    const byIds = (ids: string[]) => coreOps.flatAnd([coreOps.ruleIn('Id', ids)!]);
    const flush = () => {
      timer = null;
      const { expandPaths: paths, catalog: known } = inputs.current;
      if (paths && appointments.size > 0) {
        const ids = [...appointments];
        appointments.clear();
        const { relations, navigationToStore } = relationsOfPaths(paths, known);
        void getStoreByName('appointment')!.getAll(PLANNING_PAGE_SIZE, 1, byIds(ids) as never, relations, null, navigationToStore);
      }
      if (unavailabilities.size > 0) {
        const ids = [...unavailabilities];
        unavailabilities.clear();
        void getStoreByName('technicianUnavailability')!.getAll(PLANNING_PAGE_SIZE, 1, byIds(ids) as never, ['UnavailabilityReason']);
      }
    };
    const unsubscribe = storeEventBus.subscribe((event: StoreEvent) => {
      if (event.kind !== 'ws') return;
      const target = planningCore.liveRefreshTarget(event, inputs.current.currentDate, inputs.current.viewMode);
      if (!target || typeof event.id !== 'string') return;
      (target === 'appointment' ? appointments : unavailabilities).add(event.id);
      if (timer === null) timer = setTimeout(flush, LIVE_REFRESH_DELAY_MS);
    });
    return () => {
      unsubscribe();
      if (timer !== null) clearTimeout(timer);
    };
  }, []);
}
