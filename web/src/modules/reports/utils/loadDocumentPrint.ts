import { fetchAllPages } from '../../../data/loading/fetchAllPages';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { loadWhereFieldIn } from './loadWhereFieldIn';
import type { DocumentFrame } from '../../../core/types/services';
import type { ReportLoad } from './runReportLoadPlan';
import * as coreOps from '../../../core/ops.generated';

/** The document frame's part that the loads read. */
export interface DocumentLoadFrame {
  bindingName: string;
  /** A failed load is logged by its task's position among the tasks started. */
  numbersTasks?: boolean;
}

/** The frame of a document the core prints: a template exists only for those. */
export function documentFrameOf(documentId: string): DocumentFrame {
  const frame = coreOps.documentPrintFrame(documentId);
  if (!frame.built) throw new Error(`no document print ${documentId}`);
  return frame;
}

const started = (load: ReportLoad) => load.mode === 'table' || load.values.length > 0;

export async function runDocumentLoad(load: ReportLoad): Promise<void> {
  const store = getStoreByName(load.store);
  if (!store || !started(load)) return;
  if (load.mode === 'table') await store.getAll(load.pageSize, 1);
  else if (load.mode === 'children') {
    // A load by values is started only with values: the rule is there.
    const filterTree = coreOps.flatAnd([coreOps.ruleIn(load.field, load.values)!]);
    await fetchAllPages(store, { pageSize: load.pageSize, filterTree, sequential: true });
  } else await loadWhereFieldIn(store, load.field, load.values);
}

/**
 * Runs the document's loads step by step; a failure is logged under the binding's name and the
 * print goes on with the caches. A document whose loads carry their task names a failed one by
 * its task's position among the tasks started, once every step has started its loads.
 */
export async function loadDocumentPrint(
  documentId: string,
  entityId: string,
  frame: DocumentLoadFrame,
  disposed: () => boolean,
  run: (load: ReportLoad) => Promise<void> = runDocumentLoad,
): Promise<void> {
  const startedTasks = new Set<number>();
  const failedTasks: { task: number; reason: unknown }[] = [];
  try {
    for (let step = 0; !disposed(); step++) {
      const next = coreOps.documentLoadStep(documentId, entityId, step);
      if (!next) return;
      if (next.warning) {
        // The record the server did not return: nothing else is asked for it.
        console.warn(next.warning);
        return;
      }
      const numbered = (load: ReportLoad) => frame.numbersTasks && load.task !== undefined && started(load);
      for (const load of next.loads) if (numbered(load)) startedTasks.add(load.task!);
      const results = await Promise.allSettled(next.loads.map(run));
      results.forEach((r, i) => {
        if (r.status !== 'rejected') return;
        const load = next.loads[i]!;
        if (numbered(load)) failedTasks.push({ task: load.task!, reason: r.reason });
        else console.error(`[${frame.bindingName}] load error:`, r.reason);
      });
      if (next.last) return;
    }
  } finally {
    const order = [...startedTasks].sort((a, b) => a - b);
    const logged = new Set<number>();
    for (const { task, reason } of failedTasks) {
      if (logged.has(task)) continue;
      logged.add(task);
      console.error(`[${frame.bindingName}] task ${order.indexOf(task)} rejected:`, reason);
    }
  }
}
