// The client sheet's park tab against the devserver in headless Chromium: a client on 40 sites
// (10 where it only pays), 2,000 devices and 2,500 placements (500 closed); the time from
// switching "Sites propres" off to the table drawn again with the payer sites' devices (its
// pager counting their pages), each run on a freshly opened park (the filter starts on).
// React's production build. Run from the repository after building both trees:
// `node bench/client_park_bench.mjs` (BENCH_RUNS, BENCH_DEVICES).
import os from 'node:os';
import { openSignedInListsHarness, startPageBenchServers, webRequire } from './page_bench_servers.mjs';
const { chromium } = webRequire('playwright-core');

const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const SITES = 40;
const DEVICES = Number(process.env.BENCH_DEVICES ?? 2000);
const CLOSED = Math.round(DEVICES / 4);
// Pages of 50 rows: the devices of the own sites (three sites in four), then of all sites.
const ownDevices = Array.from({ length: DEVICES }, (_, i) => i % SITES).filter((site) => site % 4 !== 3).length;
const OWN_PAGES = Math.max(1, Math.ceil(ownDevices / 50));
const ALL_PAGES = Math.max(1, Math.ceil(DEVICES / 50));
const ADMIN = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';

const { origin, port, token, close } = await startPageBenchServers({ demo: 'small', cacheName: 'vorlane-client-park-bench-vite' });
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
// Ids are UUIDs, as the server's are: a record's relations are loaded by id.
const KINDS = { ps: 1, pl: 2, pd: 3, pp: 4, px: 5 };
const id = (prefix, i) => `00000000-0000-4000-800${KINDS[prefix]}-${String(i).padStart(12, '0')}`;
const falses = (...names) => Object.fromEntries(names.map((n) => [n, false]));

const agency = (await (await fetch(`${api}agency/fetch`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify({ PageSize: 1 }) })).json()).Data[0].Id;
const clientId = '00000000-0000-4000-8000-000000000001';
await post('physicalEntity', [{ Id: '00000000-0000-4000-8000-000000000002', LastName: 'Durand', FirstName: 'Alice' }]);
const sites = Array.from({ length: SITES }, (_, i) => ({ Id: id('ps', i), Name: `Site ${i}` }));
await post('site', sites);
await post('client', [{ Id: clientId, Reference: 'PARK1', PhysicalEntityId: '00000000-0000-4000-8000-000000000002', AgencyId: agency, SiteId: sites[0].Id,
  ...falses('InvoiceContractIfMaintenanceVisit', 'UnderContract', 'GroupByIntervention', 'GroupByResidence', 'GroupDeliveryNote', 'DisplayQuantifiedDeliveryNote', 'BlockInput', 'ToNotRemind', 'NoMail', 'IsProspect', 'NoDocumentInMail', 'UseChorusPortal', 'ChorusCommitmentRequired', 'ChorusServiceRequired', 'RequiresFollowUp', 'Extranet') }]);
await post('siteClient', sites.map((s, i) => ({ Id: id('pl', i), ClientId: clientId, SiteId: s.Id, EntryDate: '2025-01-01T00:00:00',
  ...(i % 4 === 3 ? { PayingClientNumber: i + 1 } : {}),
  ...falses('PieceMaintenance', 'LabourMaintenance', 'TravelMaintenance', 'PieceRepair', 'LabourRepair', 'TravelRepair', 'Notice', 'Quotation') })));
const devices = Array.from({ length: DEVICES }, (_, i) => ({ Id: id('pd', i), SerialNumber: `SN${i}`, SiteId: sites[i % SITES].Id, UnderActiveContract: false, Obsolete: false }));
await post('device', devices);
await post('siteDevice', [
  ...devices.map((d, i) => ({ Id: id('pp', i), SiteId: d.SiteId, DeviceId: d.Id, EntryDate: '2024-01-01T00:00:00' })),
  ...devices.slice(0, CLOSED).map((d, i) => ({ Id: id('px', i), SiteId: sites[(i + 1) % SITES].Id, DeviceId: d.Id, EntryDate: '2020-01-01T00:00:00', ExitDate: '2023-12-31T00:00:00' })),
]);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  const page = await openSignedInListsHarness(browser, { origin, port, token, userId: ADMIN, viewport: { width: 1500, height: 900 } });
  const sheet = `[data-entity-sheet="client-${clientId}"]`;
  const times = [];
  for (let run = 0; run <= RUNS; run++) {
    const opened = performance.now();
    await page.evaluate(async ([cid, sel, own]) => {
      const h = window.listsHarness;
      h.closeTab(`client-${cid}`);
      await new Promise((r) => setTimeout(r, 200));
      await h.openSheet('client', cid);
      const until = async (what, test) => {
        const deadline = performance.now() + 180_000;
        while (!test()) {
          if (performance.now() > deadline) throw new Error(`no ${what} after 180 s`);
          await new Promise((r) => setTimeout(r, 20));
        }
      };
      await until('park tab button', () => document.querySelector(`${sel} [data-sheet-tab-button="parc"]`));
      document.querySelector(`${sel} [data-sheet-tab-button="parc"]`).click();
      await until('own-sites chip', () => document.querySelector(`${sel} [data-filter-chip="ownedSitesOnly"]`));
      await until('device row', () => document.querySelector(`${sel} td[data-field="_grouped.DeviceInfo"]`));
      await until(`own sites' ${own} pages`, () => document.querySelector(`${sel} [data-client-parc] [data-page-label]`)?.textContent?.endsWith(` ${own}`));
      await new Promise((r) => setTimeout(r, 300));
    }, [clientId, sheet, OWN_PAGES]);
    if (run === 0) console.log(`park shown ${(performance.now() - opened).toFixed(0)} ms after the first opening`);
    const ms = await page.evaluate(async ([sel, all]) => {
      const chip = document.querySelector(`${sel} [data-filter-chip="ownedSitesOnly"]`);
      const buttons = chip.querySelectorAll('button');
      const label = () => document.querySelector(`${sel} [data-client-parc] [data-page-label]`)?.textContent ?? '';
      const started = performance.now();
      buttons[buttons.length - 1].click();
      // Drawn once the pager counts every site's pages, and the frame after that is painted.
      await new Promise((resolve, reject) => {
        const observer = new MutationObserver(() => {
          if (!label().endsWith(` ${all}`)) return;
          observer.disconnect();
          resolve();
        });
        observer.observe(document.querySelector(`${sel} [data-client-parc]`), { childList: true, subtree: true, characterData: true });
        setTimeout(() => reject(new Error(`the pager did not reach ${all} pages after 60 s: ${label()}`)), 60_000);
      });
      await new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = r; c.port2.postMessage(null); }));
      return performance.now() - started;
    }, [sheet, ALL_PAGES]);
    if (run > 0) times.push(ms);
    else console.log(`first toggle (the park's code warm): ${ms.toFixed(0)} ms`);
  }
  times.sort((a, b) => a - b);
  console.log(`park of ${DEVICES} devices, ${DEVICES + CLOSED} placements on ${SITES} sites: "Sites propres" off and the table drawn again after ${times.map((t) => t.toFixed(0)).join(', ')} ms (median ${times[Math.floor(times.length / 2)].toFixed(0)} ms)`);
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await close();
}
