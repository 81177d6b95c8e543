#!/usr/bin/env node
// The day's work timed in headless Chromium against the devserver's small demo, on the demo's
// day, with the steps of the end-to-end file of the whole day (web/e2e/support/daysWork.mjs):
// each step from its click to the element it brings shown. A module's first opening (its list's
// first row) is timed apart from the steps once it is loaded: from the board once the sign-in's
// own loading is over (it warms a dozen stores), and also straight after the sign-in, in a window
// of its own. A list opened again is timed both as a whole and as its three actions (the board,
// the module's name typed, its tile); the save of the 3-line quotation runs from the click to the
// save's answer applied (the refused-save dialog absent, the rows still there). The drag is the
// user's gesture (a press and 13 pointer moves, each answered by the browser at its next frame,
// timed beside the same gesture on a blank page: the driver's own share) and its drop, from the
// release to the line shown. A step started by a click or a release is also timed in the page
// ("(page)" lines): from the page hearing the input to the frame that shows what it brings,
// without the driver's own checks before it clicks and its polling after. Several rounds; the
// median and the worst of each step are printed.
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

/**
 * Watches the page's requests from now on; the answered function waits until none has been in
 * flight for half a second (at most 15 s: a page that never settles is timed as it is).
 */
function settledWatch(page) {
  const inFlight = new Set();
  let last = Date.now();
  const done = (request) => {
    inFlight.delete(request);
    last = Date.now();
  };
  page.on('request', (request) => {
    inFlight.add(request);
    last = Date.now();
  });
  page.on('requestfinished', done);
  page.on('requestfailed', done);
  return async () => {
    const end = Date.now() + 15_000;
    while (Date.now() < end && (inFlight.size > 0 || Date.now() - last < 500)) await page.waitForTimeout(50);
  };
}

/**
 * The page's own figure of a step: from the input event that starts it (as the page first hears
 * it: a listener on the window, in the capture phase, armed before the page's own) to the frame
 * that shows what it brings, read in the page at each real frame. The
 * driver's figure adds Playwright's own checks before it clicks (the target scrolled into view,
 * still for two frames, hit) and its polling after; this one is what the user meets. The page's
 * clock is Playwright's (installed for the demo's day, running at the real pace): real frames
 * come from the browser's own frame callback, kept before that clock is installed.
 */
const REAL_FRAMES = () => {
  const frame = window.requestAnimationFrame.bind(window);
  const channel = new MessageChannel();
  const after = [];
  channel.port1.onmessage = () => after.shift()?.();
  window.__benchReal = { frame, afterPaint: (run) => (after.push(run), channel.port2.postMessage(0)), now: () => new Event('x').timeStamp };
};
/**
 * Arms the page: the next `type` event (on an element inside `from`, when given) starts the
 * figure, which ends once `count` elements matching `css` (holding `text`) are visible in a frame.
 */
async function armShown(page, type, { css, text = '', count = 1, from = '' }) {
  await page.evaluate(
    ([type, css, text, count, from]) => {
      const real = window.__benchReal;
      window.__benchShown = new Promise((resolve) => {
        const shown = () =>
          [...document.querySelectorAll(css)].filter((e) => e.textContent.includes(text) && e.checkVisibility({ visibilityProperty: true })).length >= count;
        const start = (event) => {
          if (from && !(event.target instanceof Element && event.target.closest(from))) return;
          window.removeEventListener(type, start, true);
          // Read now: under Playwright's clock an event's stamp reads as the time it is read at.
          const heard = event.timeStamp;
          const frame = () => (shown() ? real.afterPaint(() => resolve(Math.round(real.now() - heard))) : real.frame(frame));
          real.frame(frame);
        };
        window.addEventListener(type, start, true);
      });
    },
    [type, css, text, count, from],
  );
}
const shownFigure = (page) => page.evaluate(() => window.__benchShown);

/** The drag's press and 13 pointer moves on a blank page: what the driver itself takes. */
async function blankGesture(context) {
  const blank = await context.newPage();
  await blank.setContent('<div style="width: 1400px; height: 800px"></div>');
  const started = Date.now();
  await blank.mouse.move(1200, 300);
  await blank.mouse.down();
  for (let i = 1; i <= 13; i++) await blank.mouse.move(1200 - i * 70, 300 + i * 20);
  const ms = Date.now() - started;
  await blank.mouse.up();
  await blank.close();
  return ms;
}

/** A window of its own on the demo's day, its frames readable in the page, not signed in yet. */
async function dayWindow() {
  const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(REAL_FRAMES);
  await page.clock.install({ time: new Date(DAY_START) });
  await page.clock.resume();
  return { context, page, day: daysWork(page) };
}

const LIST_ROW = { css: '[data-testid="generic-list-page"] td[data-item-id]' };
const ROWS = '[data-quotation-lines-drawer] tbody tr[data-row-id]';

try {
  for (let round = 0; round < ROUNDS; round++) {
    const { context, page, day } = await dayWindow();
    const quiet = settledWatch(page);
    // Each step timed twice: by the driver (the figure of each line) and in the page (its
    // "(page)" line), from the input event to the frame that shows what it brings.
    const both = async (name, type, target, action, shown) => {
      await armShown(page, type, target);
      note(name, await day.timed(action, shown));
      note(`${name} (page)`, await shownFigure(page));
    };
    await day.signIn(origin, 'claire.martin', password);
    const firstRow = () => day.list().locator('td[data-item-id]').first();
    await quiet();

    await both('Devis: first opening (list shown)', 'click', { ...LIST_ROW, from: '[data-module]' }, () => day.openModule('Devis'), firstRow());
    await both('Devis: "Ajouter" to the new sheet', 'click', { css: '[data-sheet-tab] label', text: 'N° devis' }, () => day.list().locator('button[title="Ajouter"]').click(), day.field('N° devis'));
    await day.choose('Client', 'Dubois Isabelle', 'Dubois');
    await day.choose('Type vente', 'Installation neuve');
    await day.choose('Société', 'Agence de Lyon');
    // Made ahead while idle, the drawer's cards stand below the sheet's edge before the click:
    // it is shown once it stands open.
    await both('lines drawer opened', 'click', { css: '[data-sheet-drawer="open"] [data-drawer-content="open"] [data-library="article"] [data-library-card]' }, () => day.quotation.openLines(), day.quotation.library().locator('[data-library-card]').first());
    await day.quotation.searchLibrary('ART000002');
    await both('"+" to the line shown', 'click', { css: ROWS, count: 1 }, () => day.quotation.card('ART000002').locator('[data-card-add]').click(), day.quotation.rows().nth(0));
    await day.quotation.searchLibrary('ART000006');
    await both('"+" to the line shown', 'click', { css: ROWS, count: 2 }, () => day.quotation.card('ART000006').locator('[data-card-add]').click(), day.quotation.rows().nth(1));
    // Searched first, as before each "+": the gesture is timed from the press, the drop from the
    // release.
    // The page's figure is armed before the press: the drag's own release listener, made as the
    // drag starts, would otherwise hear the release first and drop the line before it is timed.
    await day.quotation.searchLibrary('ART000004');
    await armShown(page, 'pointerup', { css: ROWS, count: 3 });
    const gesture = Date.now();
    await day.quotation.addByDrag('ART000004', { release: false });
    note('drag: press and 13 pointer moves', Date.now() - gesture);
    note('drag: release to the line shown', await day.timed(() => page.mouse.up(), day.quotation.rows().nth(2)));
    note('drag: release to the line shown (page)', await shownFigure(page));
    note('  the same gesture on a blank page (driver)', await blankGesture(context));
    // The save of the 3-line quotation: from the click to the save's answer handled.
    const started = Date.now();
    const answered = page.waitForResponse((r) => r.request().method() !== 'GET' && /\/api\//.test(r.url()) && /quotation/i.test(r.url()));
    await day.save();
    await answered;
    await page.waitForFunction(() => !document.body.innerText.includes('Sauvegarde impossible'));
    note('save of a 3-line quotation', Date.now() - started);

    note('Devis list again (module loaded)', await day.timed(() => day.openModule('Devis'), firstRow()));
    await both('Rendez-vous: first opening (list shown)', 'click', { ...LIST_ROW, from: '[data-module]' }, () => day.openModule('Rendez-vous'), firstRow());
    note('Planning: first opening (columns shown)', await day.timed(() => day.openModule('Planning'), page.getByText('Sans date', { exact: false }).first()));
    await both('Factures: first opening (list shown)', 'click', { ...LIST_ROW, from: '[data-module]' }, () => day.openModule('Factures'), firstRow());
    note('Factures list again (module loaded)', await day.timed(() => day.openModule('Factures'), firstRow()));
    // A list opened again is three of the user's actions: each one timed to what it brings.
    const board = page.getByRole('button', { name: 'Tableau de navigation', exact: true });
    const search = page.getByPlaceholder('Rechercher un module...');
    const tile = page.locator('[data-module][title="Devis"]:visible').first();
    await both('  again, 1: board button to the board', 'click', { css: 'input[placeholder="Rechercher un module..."]' }, () => board.click(), search);
    note('  again, 2: "Devis" typed to its tile', await day.timed(() => search.fill('Devis'), tile));
    await both('  again, 3: tile to the Devis list', 'click', { ...LIST_ROW, from: '[data-module]' }, () => tile.click(), firstRow());
    await context.close();

    // A module opened at once, while the sign-in still warms the stores.
    const early = await dayWindow();
    await early.day.signIn(origin, 'claire.martin', password);
    note('Devis: first opening straight after sign-in', await early.day.timed(() => early.day.openModule('Devis'), early.day.list().locator('td[data-item-id]').first()));
    await early.context.close();
  }
} finally {
  await browser.close();
  server.kill();
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`days_work_bench: ${ROUNDS} rounds, small demo, ${dist}`);
for (const [name, xs] of figures) console.log(`${name.padEnd(44)} median ${String(median(xs)).padStart(5)} ms   worst ${String(Math.max(...xs)).padStart(5)} ms   (${xs.length} runs)`);
