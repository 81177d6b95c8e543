import { callCore } from '../../../core/callCore';
import type { FilterGroup } from '../../../core/coreTypes';
import { fetchAllPages } from '../../../data/loading/fetchAllPages';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { loadWhereFieldIn } from './loadWhereFieldIn';
import type { ReportLoad } from './runReportLoadPlan';

/** The document frame's part that the loads read. */
export interface DocumentLoadFrame {
  bindingName: string;
  /** A failed load is logged by its position among the loads started after the record's. */
  numbersTasks?: boolean;
}

const started = (load: ReportLoad) => load.mode === 'table' || load.values.length > 0;

export async function runDocumentLoad(load: ReportLoad): Promise<void> {
  const store = getStoreByName(load.store);
  if (!store || !started(load)) return;
  if (load.mode === 'table') await store.getAll(load.pageSize, 1);
  else if (load.mode === 'children') {
    const filterTree = callCore<FilterGroup>('flatAnd', [callCore('ruleIn', load.field, load.values)]);
    await fetchAllPages(store, { pageSize: load.pageSize, filterTree, sequential: true });
  } else await loadWhereFieldIn(store, load.field, load.values);
}

/**
 * Runs the document's loads step by step; a failure is logged under the binding's name and the
 * print goes on with the caches.
 */
export async function loadDocumentPrint(
  documentId: string,
  entityId: string,
  frame: DocumentLoadFrame,
  disposed: () => boolean,
  run: (load: ReportLoad) => Promise<void> = runDocumentLoad,
): Promise<void> {
  // The record's own load is the first one; the tasks are counted after it.
  let task = -1;
  for (let step = 0; !disposed(); step++) {
    const next = callCore<{ loads: ReportLoad[]; last: boolean; warning?: string } | null>('documentLoadStep', documentId, entityId, step);
    if (!next) return;
    if (next.warning) {
      // The record the server did not return: nothing else is asked for it.
      console.warn(next.warning);
      return;
    }
    const numbers = next.loads.map((load) => (started(load) ? task++ : -1));
    const results = await Promise.allSettled(next.loads.map(run));
    results.forEach((r, i) => {
      if (r.status !== 'rejected') return;
      if (frame.numbersTasks && numbers[i]! >= 0) console.error(`[${frame.bindingName}] task ${numbers[i]} rejected:`, r.reason);
      else console.error(`[${frame.bindingName}] load error:`, r.reason);
    });
    if (next.last) return;
  }
}
