import { useEffect, useMemo, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { useScopedItems } from '../../../data/hooks/useScopedItems';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { runReportLoadPlan } from '../utils/runReportLoadPlan';

const NO_CREATED = (_record: EntityRecord) => false;

export interface ReportData {
  /** The selection's cached records, in selection order. */
  records: readonly EntityRecord[];
  /** Counts the load runs that ended, so the report is built again from the caches. */
  version: number;
  isLoading: boolean;
}

/**
 * Loads what a report needs whenever the selection changes; a run superseded by a newer
 * selection, or by the report going away, completes its queries but sets nothing.
 */
export function useReportData(templateId: string, mainStore: string, entityIds: readonly string[]): ReportData {
  const [state, setState] = useState({ isLoading: true, version: 0 });
  const key = entityIds.join('\n');
  const ids = useMemo(() => (key === '' ? [] : key.split('\n')), [key]);
  useEffect(() => {
    let current = true;
    setState((s) => (s.isLoading ? s : { ...s, isLoading: true }));
    void runReportLoadPlan(templateId, ids).finally(() => {
      if (current) setState((s) => ({ isLoading: false, version: s.version + 1 }));
    });
    return () => {
      current = false;
    };
  }, [templateId, ids]);
  const records = useScopedItems(getStoreByName(mainStore), ids, NO_CREATED);
  return { records, version: state.version, isLoading: state.isLoading };
}
