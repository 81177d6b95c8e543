// The collective contract sheet against the devserver in headless Chromium: a contract with
// 40 services, 2,000 deadlines, 300 price list lines, 1,500 prices and 900 client links (over
// ten campaigns), from the sheet's opening to every child of its relation tree in the stores
// (first with the sheet's code fetched, then opened again afresh, its tab closed: the relations are asked for again, the records already cached), and the price list's
// current-price column worked out by the core (WebAssembly) for its 300 lines. React's
// production build. Run from the repository after building both trees:
// `node bench/collective_contract_bench.mjs` (BENCH_RUNS).
import os from 'node:os';
import { openSignedInListsHarness, startPageBenchServers, webRequire } from './page_bench_servers.mjs';
const { chromium } = webRequire('playwright-core');

const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const SERVICES = 40;
const DEADLINES = 2000;
const LINES = 300;
const PRICES = 1500;
const LINKS = 900;
const CAMPAIGNS = 10;
const ADMIN = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';

const { origin, port, token, close } = await startPageBenchServers({ demo: 'small', cacheName: 'vorlane-collective-contract-bench-vite' });
const api = `http://127.0.0.1:${port}/api/`;
async function post(entity, records) {
  for (let at = 0; at < records.length; at += 500) {
    const r = await fetch(`${api}${entity}`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify(records.slice(at, at + 500)),
    });
    if (!r.ok) throw new Error(`POST ${entity}: ${r.status} ${await r.text()}`);
  }
}
const id = (prefix, i) => `${prefix}-${String(i).padStart(5, '0')}`;
const falses = (...names) => Object.fromEntries(names.map((n) => [n, false]));
const day = (offset) => new Date(Date.UTC(2024, 0, 1 + offset)).toISOString().slice(0, 10);

const agency = (await (await fetch(`${api}agency/fetch`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify({ PageSize: 1 }) })).json()).Data[0].Id;
const contractId = 'bench-collective';
await post('collectiveContract', [{ Id: contractId, CollectiveContractNumber: 'CC-BENCH', CollectiveContractName: 'Bailleur du bench', AgencyId: agency,
  ...falses('InvoiceByGroup', 'InvoiceByService', 'InvoiceByVat', 'InvoiceByAccomodationDetail', 'Obsolete', 'ShowTotalByReference', 'ShowCommentOvrek', 'NoReviewLowerPrice', 'InitialPriceList', 'WithOnCallDuty', 'TotalGuarantee', 'SmallPieceGuarantee', 'Renewable', 'InsertPdf', 'PrintInvoiceWithoutDetail') }]);
await post('collectiveContractService', Array.from({ length: SERVICES }, (_, i) => ({ Id: id('bsv', i), CollectiveContractId: contractId, ServiceName: `Prestation ${i}`, Quantity: 10, AnnualPrice: 100 + i, StartDate: '2024-01-01', EndDate: '2028-12-31', Periodicity: 1,
  ...falses('ShowSubTotal', 'InvoiceTopayingClient', 'NoReview') })));
await post('collectiveContractDeadline', Array.from({ length: DEADLINES }, (_, i) => ({ Id: id('bdl', i), CollectiveContractId: contractId, CollectiveContractServiceId: id('bsv', i % SERVICES), Deadline: day(i % 1800), StartDate: day(i % 1800), EndDate: day((i % 1800) + 29), ReviewedPrice: 10 })));
await post('collectiveContractArticle', Array.from({ length: LINES }, (_, i) => ({ Id: id('bln', i), CollectiveContractId: contractId, CollectiveContractArticleName: `Ligne ${i}`, InitialUnitPrice: 50 + i })));
await post('collectiveContractArticlePrice', Array.from({ length: PRICES }, (_, i) => ({ Id: id('bpr', i), CollectiveContractArticleId: id('bln', i % LINES), Date: i < LINES ? null : day(i * 3), Price: 60 + (i % 97) })));
await post('collectiveContractIntervention', Array.from({ length: CAMPAIGNS }, (_, i) => ({ Id: id('bcp', i), CollectiveContractId: contractId, Month: 'Janvier;Juin' })));
await post('collectiveContractClient', Array.from({ length: LINKS }, (_, i) => ({ Id: id('bck', i), CollectiveContractId: contractId, CollectiveContractInterventionId: id('bcp', i % CAMPAIGNS) })));

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  const page = await openSignedInListsHarness(browser, { origin, port, token, userId: ADMIN, viewport: { width: 1500, height: 900 } });
  const expected = { collectiveContractService: SERVICES, collectiveContractDeadline: DEADLINES, collectiveContractArticle: LINES, collectiveContractArticlePrice: PRICES, collectiveContractClient: LINKS };
  const times = [];
  for (let run = 0; run <= RUNS; run++) {
    const ms = await page.evaluate(async ([cid, counts]) => {
      const h = window.listsHarness;
      h.closeTab(`collectivecontract-${cid}`);
      h.closeTab(`collectiveContract-${cid}`);
      await new Promise((r) => setTimeout(r, 200));
      const started = performance.now();
      await h.openSheet('collectiveContract', cid);
      const loaded = () => Object.entries(counts).every(([e, n]) => h.getStoreByName(e).getItems().length >= n);
      while (!loaded() || !document.querySelector(`[data-entity-sheet="collectiveContract-${cid}"] [data-sheet-title]`)) await new Promise((r) => requestAnimationFrame(r));
      return performance.now() - started;
    }, [contractId, expected]);
    if (run > 0) times.push(ms);
    else console.log(`first opening (the sheet's code fetched): every child in the stores after ${ms.toFixed(0)} ms`);
  }
  times.sort((a, b) => a - b);
  console.log(`contract with ${SERVICES} services, ${DEADLINES} deadlines, ${LINES} price lines, ${PRICES} prices, ${LINKS} client links: loaded after ${times.map((t) => t.toFixed(0)).join(', ')} ms (median ${times[Math.floor(times.length / 2)].toFixed(0)} ms)`);

  // The current-price column: the price of each of the 300 lines today over the 1,500 prices.
  const column = await page.evaluate(async ([lineCount]) => {
    const { callCore } = await import('/src/core/callCore.ts');
    const lines = window.listsHarness.getStoreByName('collectiveContractArticle').getItems().slice(0, lineCount).map((l) => ({ Id: l.Id, InitialUnitPrice: l.InitialUnitPrice }));
    const runs = [];
    for (let i = 0; i < 30; i++) {
      const started = performance.now();
      const prices = callCore('currentPriceListLinePrices', lines, '2026-06-01');
      runs.push(performance.now() - started);
      if (prices.length !== lines.length) throw new Error('wrong count');
    }
    runs.sort((a, b) => a - b);
    return { median: runs[15], max: runs[29], lines: lines.length };
  }, [LINES]);
  console.log(`current-price column (${column.lines} lines over ${PRICES} prices, WebAssembly): median ${column.median.toFixed(2)} ms, slowest ${column.max.toFixed(2)} ms over 30 runs`);
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await close();
}
