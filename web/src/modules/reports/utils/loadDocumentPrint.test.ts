// The loads of a printed document: a failed load is logged under the binding's name and the
// other loads go on; the intervention order numbers a failed task among the tasks started:
// here the lines (0), the contract (1), the checks (2) and the agencies (3).
import { describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { documentFrameOf, loadDocumentPrint } from './loadDocumentPrint';
import type { ReportLoad } from './runReportLoadPlan';
import * as coreOps from '../../../core/ops.generated';

useNodeCore(['appointment', 'invoice']);

describe('the loads of a printed document', () => {
  it.each([
    ['intervention', 'appointment', { Id: 'a1', SiteClientId: 'sc1', ContractId: 'ct1' }, '[useInterventionData] task 1 rejected:'],
    ['invoice', 'invoice', { Id: 'a1', SiteClientId: 'sc1', ContractId: 'ct1' }, null],
  ] as const)('%s: a failed load is logged and the others still run', async (documentId, store, record, taskMessage) => {
    coreOps.loadRecords(store, [record]);
    const asked: string[] = [];
    const failing = documentId === 'intervention' ? 'contract' : 'siteClient';
    const run = vi.fn(async (load: ReportLoad) => {
      asked.push(load.store);
      if (load.store === failing) throw new Error('réseau coupé');
    });
    await loadDocumentPrint(documentId, 'a1', documentFrameOf(documentId), () => false, run);
    const errors = vi.mocked(console.error).mock.calls.map((c) => [String(c[0]), String(c[1])]);
    const binding = documentId === 'intervention' ? 'useInterventionData' : 'useInvoiceData';
    expect(errors).toEqual([[taskMessage ?? `[${binding}] load error:`, 'Error: réseau coupé']]);
    // The loads of the same step and of the next steps are still made.
    expect(asked.indexOf(failing)).toBeLessThan(asked.length - 1);
  });
});
