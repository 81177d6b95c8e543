// The technicians a campaign may plan: the core leaves out those excluded from one of the
// chosen areas or from the intervention type of one of the chosen contract types.
import { useEffect, useMemo, useState } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import type { PlanningLinks } from './usePlanningLinks';
import * as coreOps from '../../modules/planning/coreOps';

// Loaded once while the page runs.
let loading: Promise<[EntityRecord[], EntityRecord[]]> | null = null;
function loadTechniciansAndExclusions(): Promise<[EntityRecord[], EntityRecord[]]> {
  const page = async (name: string) => {
    const store = getStoreByName(name)!;
    const answer = await store.getAll(500, 1);
    return answer.itemIds.map((id) => store.getById(id)).filter((r): r is EntityRecord => r !== undefined);
  };
  loading ??= Promise.all([page('technician'), page('technicianExclusion')]).catch((error) => {
    loading = null;
    throw error;
  });
  return loading;
}

export function usePlanningTechnicianOptions(links: PlanningLinks): DropdownOption[] {
  const [loaded, setLoaded] = useState<[EntityRecord[], EntityRecord[]] | null>(null);
  useEffect(() => {
    let live = true;
    loadTechniciansAndExclusions().then((r) => live && setLoaded(r), () => live && setLoaded([[], []]));
    return () => {
      live = false;
    };
  }, []);
  const contractTypes = useStoreCache(getStoreByName('contractType'));
  const areas = links.valuesOf('GeographicalAreaId');
  const chosenTypes = links.valuesOf('ContractTypeId');
  const areaKey = areas.join(',');
  const typeKey = chosenTypes.join(',');
  return useMemo(() => {
    if (!loaded) return [];
    const interventionTypes = contractTypes
      .filter((c) => chosenTypes.includes(String(c.Id)) && typeof c.InterventionTypeId === 'string')
      .map((c) => String(c.InterventionTypeId));
    return coreOps.selectPlannableTechnicians(loaded[0], loaded[1], areas, interventionTypes);
    // The chosen values stand for themselves by their keys.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loaded, contractTypes, areaKey, typeKey]);
}
