// The collective contract sheet against the devserver in headless Chromium: a contract with
// 40 services, 2,000 deadlines, 300 price list lines, 1,500 prices and 900 client links (over
// ten campaigns), from the sheet's opening to every child of its relation tree in the stores
// (the sheet's code fetched beforehand; one contract per opening, so that none finds its records cached), and the price list's
// current-price column worked out by the core (WebAssembly) for its 300 lines over the 1,500 prices. React's
// production build. Run from the repository after building both trees:
// `node bench/collective_contract_bench.mjs` (BENCH_RUNS).
import os from 'node:os';
import { openSignedInListsHarness, startPageBenchServers, webRequire } from './page_bench_servers.mjs';
const { chromium } = webRequire('playwright-core');

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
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

const first = async (entity) => (await (await fetch(`${api}${entity}/fetch`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify({ PageSize: 1 }) })).json()).Data[0].Id;
const article = await first('article');
const agency = (await (await fetch(`${api}agency/fetch`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify({ PageSize: 1 }) })).json()).Data[0].Id;
// One contract per timed opening, so that each opening finds its records in no store.
const contracts = Array.from({ length: RUNS }, (_, c) => `bench-collective-${c}`);
for (const [c, contractId] of contracts.entries()) {
  const k = (prefix, i) => id(`${prefix}${c}`, i);
  await post('collectiveContract', [{ Id: contractId, CollectiveContractNumber: `CC-BENCH-${c}`, CollectiveContractName: 'Bailleur du bench', AgencyId: agency, Duration: 12,
    ...falses('InvoiceByGroup', 'InvoiceByService', 'InvoiceByVat', 'InvoiceByAccomodationDetail', 'Obsolete', 'ShowTotalByReference', 'ShowCommentOvrek', 'NoReviewLowerPrice', 'InitialPriceList', 'WithOnCallDuty', 'TotalGuarantee', 'SmallPieceGuarantee', 'Renewable', 'InsertPdf', 'PrintInvoiceWithoutDetail') }]);
  await post('collectiveContractService', Array.from({ length: SERVICES }, (_, i) => ({ Id: k('bsv', i), CollectiveContractId: contractId, ArticleId: article, ServiceName: `Prestation ${i}`, Quantity: 10, AnnualPrice: 100 + i, StartDate: '2024-01-01', EndDate: '2028-12-31', Periodicity: 1,
    ...falses('ShowSubTotal', 'InvoiceTopayingClient', 'NoReview') })));
  await post('collectiveContractDeadline', Array.from({ length: DEADLINES }, (_, i) => ({ Id: k('bdl', i), CollectiveContractId: contractId, CollectiveContractServiceId: k('bsv', i % SERVICES), Deadline: day(i % 1800), StartDate: day(i % 1800), EndDate: day((i % 1800) + 29), ReviewedPrice: 10, Reviewed: false })));
  await post('collectiveContractArticle', Array.from({ length: LINES }, (_, i) => ({ Id: k('bln', i), CollectiveContractId: contractId, ArticleId: article, CollectiveContractArticleName: `Ligne ${i}`, InitialUnitPrice: 50 + i })));
  await post('collectiveContractArticlePrice', Array.from({ length: PRICES }, (_, i) => ({ Id: k('bpr', i), CollectiveContractArticleId: k('bln', i % LINES), Date: i < LINES ? null : day(i * 3), Price: 60 + (i % 97) })));
  await post('collectiveContractIntervention', Array.from({ length: CAMPAIGNS }, (_, i) => ({ Id: k('bcp', i), CollectiveContractId: contractId, Month: 'Janvier;Juin', Duration: '01:00' })));
  await post('collectiveContractClient', Array.from({ length: LINKS }, (_, i) => ({ Id: k('bck', i), CollectiveContractId: contractId, CollectiveContractInterventionId: k('bcp', i % CAMPAIGNS) })));
}

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  const page = await openSignedInListsHarness(browser, { origin, port, token, userId: ADMIN, viewport: { width: 1500, height: 900 } });
  const expected = { collectiveContractService: SERVICES, collectiveContractDeadline: DEADLINES, collectiveContractArticle: LINES, collectiveContractArticlePrice: PRICES, collectiveContractClient: LINKS };
  // The sheet's code fetched first, so that the timings are those of the records.
  await page.evaluate(async () => {
    const load = new Function('m', 'return import(m)');
    await load('/src/screens/collectiveContracts/CollectiveContractSheet.tsx');
  });
  const times = [];
  let column = null;
  for (const [index, contractId] of contracts.entries()) {
    const ms = await page.evaluate(async ([cid, counts, priceCount]) => {
      const h = window.listsHarness;
      const started = performance.now();
      await h.openSheet('collectiveContract', cid);
      const held = (e, field, value) => h.getStoreByName(e).getItems().filter((r) => r[field] === value).length;
      const loaded = () =>
        Object.entries(counts).every(([e, n]) => held(e, 'CollectiveContractId', cid) >= n) && h.getStoreByName('collectiveContractArticlePrice').getItems().length >= priceCount;
      while (!loaded() || !document.querySelector(`[data-entity-sheet="collectiveContract-${cid}"] [data-sheet-title]`)) await new Promise((r) => requestAnimationFrame(r));
      return performance.now() - started;
    }, [contractId, { collectiveContractService: SERVICES, collectiveContractDeadline: DEADLINES, collectiveContractArticle: LINES, collectiveContractClient: LINKS }, PRICES * (index + 1)]);
    times.push(ms);
    if (column) continue;
    // The current-price column of the price list, while the stores hold this contract alone:
    // every line's price over every price, worked out in one call (a day of its own per run, so
    // that nothing is reused).
    column = await page.evaluate(async () => {
      const load = new Function('m', 'return import(m)');
      const { currentPrices } = await load('/src/screens/collectiveContracts/currentPriceCellTemplate.tsx');
      const runs = [];
      let size = 0;
      for (let i = 0; i < 30; i++) {
        const started = performance.now();
        size = currentPrices(`2026-06-${String(i + 1).padStart(2, '0')}`).size;
        runs.push(performance.now() - started);
      }
      runs.sort((a, b) => a - b);
      const prices = window.listsHarness.getStoreByName('collectiveContractArticlePrice').getItems().length;
      return { median: runs[15], max: runs[29], lines: size, prices };
    });
  }
  times.sort((a, b) => a - b);
  console.log(`contract with ${SERVICES} services, ${DEADLINES} deadlines, ${LINES} price lines, ${PRICES} prices, ${LINKS} client links, each opened once with its records in no store: every child loaded after ${times.map((t) => t.toFixed(0)).join(', ')} ms (median ${times[Math.floor(times.length / 2)].toFixed(0)} ms)`);
  console.log(`current-price column (${column.lines} lines over ${column.prices} prices, WebAssembly): median ${column.median.toFixed(2)} ms, slowest ${column.max.toFixed(2)} ms over 30 runs`);
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await close();
}
