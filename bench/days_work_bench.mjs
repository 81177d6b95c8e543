#!/usr/bin/env node
// The day's work timed in headless Chromium against the devserver's small demo, on the demo's
// day, with the steps of the end-to-end file of the whole day (web/e2e/support/daysWork.mjs):
// each step from its click to the element it brings shown. A module's first opening (its list's
// first row) is timed apart from the steps once it is loaded, and a list opened again both as a
// whole and as its three actions (the board, the module's name typed, its tile); the save of the
// 3-line quotation runs from the click to the save's answer applied (the refused-save dialog
// absent, the rows still there). Several rounds; the median and the worst of each step are
// printed.
//   node bench/days_work_bench.mjs [built page folder, default web/dist-test] [rounds, default 5]
import { randomBytes } from 'node:crypto';
import path from 'node:path';
import { DAY_START, daysWork } from '../web/e2e/support/daysWork.mjs';
import { repo, startDemoDevserver, webRequire } from './page_bench_servers.mjs';

const dist = path.resolve(process.argv[2] ?? path.join(repo, 'web/dist-test'));
const ROUNDS = Number(process.argv[3] ?? 5);
const { chromium } = webRequire('playwright-core');

const token = randomBytes(24).toString('hex');
const password = randomBytes(12).toString('hex');
const { server, port } = await startDemoDevserver(['--demo', 'small', '--static', dist], token, password);
const origin = `http://127.0.0.1:${port}`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const figures = new Map();
const note = (name, ms) => figures.set(name, [...(figures.get(name) ?? []), ms]);

try {
  for (let round = 0; round < ROUNDS; round++) {
    const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
    const page = await context.newPage();
    await page.clock.install({ time: new Date(DAY_START) });
    await page.clock.resume();
    const day = daysWork(page);
    await day.signIn(origin, 'claire.martin', password);
    const firstRow = () => day.list().locator('td[data-item-id]').first();

    note('Devis: first opening (list shown)', await day.timed(() => day.openModule('Devis'), firstRow()));
    note('Devis: "Ajouter" to the new sheet', await day.timed(() => day.list().locator('button[title="Ajouter"]').click(), day.field('N° devis')));
    await day.choose('Client', 'Dubois Isabelle', 'Dubois');
    await day.choose('Type vente', 'Installation neuve');
    await day.choose('Société', 'Agence de Lyon');
    note('lines drawer opened', await day.timed(() => day.quotation.openLines(), day.quotation.library().locator('[data-library-card]').first()));
    await day.quotation.searchLibrary('ART000002');
    note('"+" to the line shown', await day.timed(() => day.quotation.card('ART000002').locator('[data-card-add]').click(), day.quotation.rows().nth(0)));
    await day.quotation.searchLibrary('ART000006');
    note('"+" to the line shown', await day.timed(() => day.quotation.card('ART000006').locator('[data-card-add]').click(), day.quotation.rows().nth(1)));
    // Searched first, as before each "+": the drag itself is timed, from the press to the line.
    await day.quotation.searchLibrary('ART000004');
    note('drag (pointer path) to the line shown', await day.timed(() => day.quotation.addByDrag('ART000004'), day.quotation.rows().nth(2)));
    // The save of the 3-line quotation: from the click to the save's answer handled.
    const started = Date.now();
    const answered = page.waitForResponse((r) => r.request().method() !== 'GET' && /\/api\//.test(r.url()) && /quotation/i.test(r.url()));
    await day.save();
    await answered;
    await page.waitForFunction(() => !document.body.innerText.includes('Sauvegarde impossible'));
    note('save of a 3-line quotation', Date.now() - started);

    note('Devis list again (module loaded)', await day.timed(() => day.openModule('Devis'), firstRow()));
    note('Rendez-vous: first opening (list shown)', await day.timed(() => day.openModule('Rendez-vous'), firstRow()));
    note('Planning: first opening (columns shown)', await day.timed(() => day.openModule('Planning'), page.getByText('Sans date', { exact: false }).first()));
    note('Factures: first opening (list shown)', await day.timed(() => day.openModule('Factures'), firstRow()));
    note('Factures list again (module loaded)', await day.timed(() => day.openModule('Factures'), firstRow()));
    // A list opened again is three of the user's actions: each one timed to what it brings.
    const board = page.getByRole('button', { name: 'Tableau de navigation', exact: true });
    const search = page.getByPlaceholder('Rechercher un module...');
    const tile = page.locator('[data-module][title="Devis"]:visible').first();
    note('  again, 1: board button to the board', await day.timed(() => board.click(), search));
    note('  again, 2: "Devis" typed to its tile', await day.timed(() => search.fill('Devis'), tile));
    note('  again, 3: tile to the Devis list', await day.timed(() => tile.click(), firstRow()));
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`days_work_bench: ${ROUNDS} rounds, small demo, ${dist}`);
for (const [name, xs] of figures) console.log(`${name.padEnd(44)} median ${String(median(xs)).padStart(5)} ms   worst ${String(Math.max(...xs)).padStart(5)} ms   (${xs.length} runs)`);
