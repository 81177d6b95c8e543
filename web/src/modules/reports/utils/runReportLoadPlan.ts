// The one runner of the reports' load plans: the core says, step by step, which records a
// report needs from what the caches hold now; the loads of a step run in parallel through the
// stores, the steps one after another.
import type { ReportLoad } from '../../../core/types/services';
import { fetchAllPages } from '../../../data/loading/fetchAllPages';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { loadWhereFieldIn } from './loadWhereFieldIn';
import * as coreOps from '../../../core/ops.generated';

export const PARENTS_CHUNK = 100;

export type { ReportLoad } from '../../../core/types/services';

/** The records whose foreign key is one of the parents: 100 parents at a time, every page of 500, in turn. */
export async function loadChildren(endpoint: string, field: string, parents: readonly string[], pageSize: number): Promise<void> {
  const store = getStoreByName(endpoint);
  if (!store) return;
  for (let at = 0; at < parents.length; at += PARENTS_CHUNK) {
    const chunk = parents.slice(at, at + PARENTS_CHUNK);
    // A chunk holds one parent at least: the rule is there.
    const filterTree = coreOps.flatAnd([coreOps.ruleIn(field, chunk)!]);
    try {
      await fetchAllPages(store, { pageSize, filterTree, sequential: true });
    } catch {
      // The store has shown "Erreur de chargement"; the report goes on with what is cached.
    }
  }
}

async function runLoad(load: ReportLoad): Promise<void> {
  const store = getStoreByName(load.store);
  if (!store) return;
  if (load.mode === 'table') await store.getAll(load.pageSize, 1);
  else if (load.mode === 'children') await loadChildren(load.store, load.field, load.values, load.pageSize);
  else await loadWhereFieldIn(store, load.field, load.values);
}

/** Runs a report's plan over the selection; it completes in every case. */
export async function runReportLoadPlan(templateId: string, entityIds: readonly string[]): Promise<void> {
  for (let step = 0; ; step++) {
    const next = coreOps.reportLoadStep(templateId, entityIds, step);
    if (!next) return;
    await Promise.all(next.loads.map((load) => runLoad(load).catch(() => undefined)));
    if (next.last) return;
  }
}
