// Benchmark page (bench/action_log_bench.mjs drives it in headless Chromium): the cost of the
// action log's recorder on store edits that run rules in the WebAssembly core, and the log
// page drawing its first page of roots from a full log.
import i18next from 'i18next';
import { createRoot } from 'react-dom/client';
import '../../src/index.css';
import { loadCore } from '../../src/core/loadCore';
import { storeEventBus } from '../../src/data/events/storeEventBus';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { ActionLogPage } from '../../src/modules/activityLog/components/ActionLogPage';
import { installActionLogRecorder } from '../../src/modules/activityLog/state/installActionLogRecorder';
import { useActivityLogStore } from '../../src/modules/activityLog/state/useActivityLogStore';
import { initI18n, loadScreenTexts } from '../../src/kit/texts/i18n';

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

const nextTask = () =>
  new Promise<void>((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });
/** After the next frame has been painted. */
const painted = () => new Promise<void>((resolve) => requestAnimationFrame(() => void nextTask().then(resolve)));

/**
 * `edits` edits of a quotation's deposit percentage (each runs the deposit rule, which changes
 * the deposit, and the retention rule), timed with the recorder off and on, rounds alternating
 * so the machine's load weighs on both alike.
 */
function recorderOverhead(edits: number, rounds: number) {
  const quotations = getStoreByName('quotation')!;
  const id = quotations.createItemLocally({ QuotationNumber: 'D-BENCH-1', TotalAmountIncludingTax: 1200, DepositPercentage: 0, Date: '2026-03-05T00:00:00' });
  // What one edit posts: the rules it runs.
  const seen: string[] = [];
  const peek = storeEventBus.subscribe((e) => {
    if (e.kind === 'ruleApplied' || (e.kind === 'update' && typeof e.ruleName === 'string')) seen.push(String(e.ruleName));
  });
  quotations.updateItemLocally(id, { DepositPercentage: 30 });
  peek();
  const rules = [...new Set(seen)];
  let stop: (() => void) | null = installActionLogRecorder();
  // Each edit's entries handed to the log as at the end of a user's task (reading the log does it).
  const time = (count: number) => {
    const t0 = performance.now();
    for (let i = 0; i < count; i += 1) {
      quotations.updateItemLocally(id, { DepositPercentage: i % 2 === 0 ? 10 : 30 });
      useActivityLogStore.getState();
    }
    return performance.now() - t0;
  };
  const off: number[] = [];
  const on: number[] = [];
  time(500); // warm-up, recorder on
  // The edits in chunks, off and on in turn (the order swapped each round), so that the
  // machine's load weighs on both alike.
  const chunk = Math.max(1, Math.floor(edits / rounds));
  for (let r = 0; r < rounds; r += 1) {
    const order = r % 2 === 0 ? [false, true] : [true, false];
    for (const recording of order) {
      if (recording && !stop) stop = installActionLogRecorder();
      if (!recording && stop) {
        stop();
        stop = null;
      }
      (recording ? on : off).push(time(chunk));
    }
  }
  const entries = useActivityLogStore.getState().entries.length;
  stop?.();
  const sum = (v: number[]) => v.reduce((a, b) => a + b, 0);
  return { rules, chunk, off, on, offMedian: median(off), onMedian: median(on), offTotal: sum(off), onTotal: sum(on), ratios: on.map((v, i) => v / off[i]!), entries };
}

/** A full log: `roots` user edits of a quotation, each with a cascade of three rule steps, one on a client. */
function fillLog(roots: number) {
  const log = useActivityLogStore.getState();
  log.clearLocal();
  for (let i = 0; i < roots; i += 1) {
    const root = log.push({ entityName: 'quotation', itemId: `q${i}`, itemDisplay: `Devis D-${1000 + i}`, action: 'update', source: 'user', changes: [{ field: 'DepositPercentage', before: 0, after: 30 }] });
    const deposit = log.push({ ParentId: root, entityName: 'quotation', itemId: `q${i}`, itemDisplay: `Devis D-${1000 + i}`, action: 'update', source: 'rule', ruleName: 'UCL_DEVIS_004_QuotationDepositAndRetentionCalc', triggerEntity: 'quotation', triggerField: 'DepositPercentage', changes: [{ field: 'DepositAmount', before: 0, after: 360 }, { field: 'ClientId', before: null, after: `c${i}` }] });
    log.push({ ParentId: deposit, entityName: 'client', itemId: `c${i}`, itemDisplay: `DUPONT ${i}`, action: 'update', source: 'rule', ruleName: 'UCL_CLIENT_001_Balance', triggerEntity: 'quotation', triggerField: 'DepositAmount', changes: [{ field: 'Balance', before: { amount: i }, after: null }] });
    log.push({ ParentId: root, entityName: 'quotation', itemId: `q${i}`, itemDisplay: `Devis D-${1000 + i}`, action: 'update', source: 'rule', ruleName: 'UCL_DEVIS_005_QuotationRetention', triggerEntity: 'quotation', triggerField: 'DepositPercentage', changes: [] });
  }
  return useActivityLogStore.getState().entries.length;
}

/** The log page mounted over the full log, from the render call to its first page painted. */
async function pageDraw(runs: number) {
  const entries = fillLog(250);
  const host = document.getElementById('root')!;
  const ms: number[] = [];
  const commit: number[] = [];
  let rows = 0;
  for (let i = 0; i < runs + 3; i += 1) {
    const root = createRoot(host);
    performance.mark('log-draw-start');
    const t0 = performance.now();
    root.render(<ActionLogPage />);
    await nextTask();
    while (host.querySelectorAll('[data-log-root]').length === 0) await nextTask();
    const committed = performance.now() - t0;
    await painted();
    performance.mark('log-draw-end');
    if (i >= 3) {
      ms.push(performance.now() - t0);
      commit.push(committed);
    }
    rows = host.querySelectorAll('[data-log-root]').length;
    root.unmount();
    await painted();
  }
  return { entries, rows, ms, median: median(ms), max: Math.max(...ms), commitMedian: median(commit) };
}

async function ready(language: 'fr' | 'en' | 'es' = 'fr') {
  await initI18n(i18next, { lng: language, storage: null });
  await loadScreenTexts(i18next);
  await loadCore();
}

/** One round of edits with the recorder on (for a profile of where its time goes). */
function editRound(edits: number) {
  const quotations = getStoreByName('quotation')!;
  const id = quotations.createItemLocally({ QuotationNumber: 'D-BENCH-2', TotalAmountIncludingTax: 1200, DepositPercentage: 0, Date: '2026-03-05T00:00:00' });
  const stop = installActionLogRecorder();
  const t0 = performance.now();
  for (let i = 0; i < edits; i += 1) {
    quotations.updateItemLocally(id, { DepositPercentage: i % 2 === 0 ? 10 : 30 });
    useActivityLogStore.getState();
  }
  const ms = performance.now() - t0;
  stop();
  return ms;
}

/** The page left on screen over a full log (to look at). */
async function show() {
  fillLog(250);
  createRoot(document.getElementById('root')!).render(<ActionLogPage />);
  await painted();
}

declare global {
  interface Window {
    actionLogBench: { ready: typeof ready; recorderOverhead: typeof recorderOverhead; pageDraw: typeof pageDraw; editRound: typeof editRound; show: typeof show };
  }
}
window.actionLogBench = { ready, recorderOverhead, pageDraw, editRound, show };
