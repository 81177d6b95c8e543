// The technicians the planning shows, in their order: the non-obsolete ones and, when the right
// "Apparaître dans le planning" exists, only those who hold it.
import { useEffect, useMemo, useState } from 'react';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { fetchAllPages } from '../../../data/loading/fetchAllPages';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { planningCore } from '../utils/planningCore';
import * as coreOps from '../../../core/ops.generated';

export function usePlanningTechnicians() {
  const technicians = getStoreByName('technician');
  const rights = getStoreByName('technicianRight');
  const individual = getStoreByName('technicianIndividualRight');
  const [isLoading, setLoading] = useState(true);
  const v1 = useStoreVersion(technicians);
  const v2 = useStoreVersion(rights);
  const v3 = useStoreVersion(individual);

  const computed = useMemo(() => planningCore.technicians(), [v1, v2, v3]); // eslint-disable-line react-hooks/exhaustive-deps
  const rightId = computed.rightId;

  useEffect(() => {
    let live = true;
    const notObsolete = coreOps.flatAnd([coreOps.rule('Obsolete', false)]);
    void fetchAllPages(technicians!, { filterTree: notObsolete as never })
      .catch(() => undefined)
      .finally(() => live && setLoading(false));
    return () => {
      live = false;
    };
  }, [technicians]);

  useEffect(() => {
    if (!rightId || !individual) return;
    const tree = coreOps.flatAnd([coreOps.rule('TechnicianRightId', rightId), coreOps.rule('HasRight', true)]);
    void fetchAllPages(individual, { filterTree: tree as never }).catch(() => undefined);
  }, [rightId, individual]);

  return { technicianIds: computed.technicianIds, isLoading };
}
