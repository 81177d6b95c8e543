// The campaign's multi-valued criteria as link rows, one per chosen value: a value no longer
// wanted marks its row for deletion, a value chosen again restores its marked row.
import { useCallback, useMemo } from 'react';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';

export type PlanningLinkField = 'ResidenceId' | 'GeographicalAreaId' | 'TechnicianId' | 'ContractTypeId' | 'AnalyticId' | 'PlanificationTechnicianId';

export interface PlanningLinks {
  valuesOf(field: PlanningLinkField): string[];
  setValues(field: PlanningLinkField, values: readonly string[]): void;
  setValue(field: PlanningLinkField, value: string | null): void;
}

const text = (v: unknown) => (typeof v === 'string' ? v : '');

export function usePlanningLinks(planningId: string): PlanningLinks {
  const store = getStoreByName('planificationLink')!;
  const cache = useStoreCache(store);
  const deleted = useDeletedIds(store);
  const rows = useMemo(() => cache.filter((r) => r.PlanningId === planningId), [cache, planningId]);
  const valuesOf = useCallback(
    (field: PlanningLinkField) => rows.filter((r) => text(r[field]) !== '' && !deleted.includes(String(r.Id))).map((r) => text(r[field])),
    [rows, deleted],
  );
  const setValues = useCallback(
    (field: PlanningLinkField, values: readonly string[]) => {
      const wanted = new Set(values);
      const withField = rows.filter((r) => text(r[field]) !== '');
      for (const row of withField) {
        const id = String(row.Id);
        if (!wanted.has(text(row[field])) && !store.isItemDeleted(id)) store.markForDeletion(id);
      }
      for (const value of wanted) {
        const existing = withField.filter((r) => text(r[field]) === value);
        if (existing.some((r) => !store.isItemDeleted(String(r.Id)))) continue;
        const marked = existing[0];
        if (marked) store.unmarkForDeletion(String(marked.Id));
        else store.createItemLocally({ PlanningId: planningId, [field]: value });
      }
    },
    [rows, store, planningId],
  );
  const setValue = useCallback((field: PlanningLinkField, value: string | null) => setValues(field, value ? [value] : []), [setValues]);
  return { valuesOf, setValues, setValue };
}
