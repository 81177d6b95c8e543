import { useEffect, useState } from 'react';
import type { FilterGroup } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';

let informingStates: Promise<ReadonlyMap<string, string>> | null = null;

/**
 * The quotation states that inform the client (`InformClient`), id → label, read once while
 * the page lives; a failed read is forgotten so the next call asks again, and counts as none.
 */
export function loadInformingQuotationStates(): Promise<ReadonlyMap<string, string>> {
  informingStates ??= getStoreByName('quotationState')!
    .fetchRaw({ pageSize: 500, page: 1, filterTree: { Operator: 'AND', Conditions: [{ Rule: { InformClient: 'true' } }] } as FilterGroup })
    .then(({ data }) => new Map(data.map((s) => [String(s.Id), typeof s.Label === 'string' ? s.Label : ''])))
    .catch(() => {
      informingStates = null;
      return new Map<string, string>();
    });
  return informingStates;
}

/**
 * The label of the state of the client's latest quotation (by date) among the informing
 * states, or null: none, no client, or a query that failed. An answer that comes after the
 * client changed or the caller went away is dropped.
 */
export function useInformingQuotationState(clientId: string | null | undefined): string | null {
  const [state, setState] = useState<{ clientId: string; label: string | null } | null>(null);
  useEffect(() => {
    if (!clientId) return;
    let alive = true;
    void (async () => {
      try {
        const states = await loadInformingQuotationStates();
        if (states.size === 0) return;
        const { data } = await getStoreByName('quotation')!.fetchRaw({
          pageSize: 1,
          page: 1,
          filterTree: {
            Operator: 'AND',
            Conditions: [{ Rule: { 'siteClient.ClientId': clientId } }, { Rule: { QuotationStateId: [...states.keys()].join(',') } }],
          } as FilterGroup,
          orderBy: { field: 'Date', direction: 'DESC' },
        });
        const stateId = data[0]?.QuotationStateId;
        if (alive) setState({ clientId, label: typeof stateId === 'string' ? (states.get(stateId) ?? null) : null });
      } catch {
        if (alive) setState({ clientId, label: null });
      }
    })();
    return () => {
      alive = false;
    };
  }, [clientId]);
  return state && state.clientId === clientId ? state.label : null;
}
