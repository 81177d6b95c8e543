// The window as a desktop program, in the real host under the suite's display with a window
// manager (openbox) and a real pointer and keyboard (xdotool): the right button's menus, the
// toolkit's save dialog (its language and folder), the title bar's double click, and silent
// prints named by their documents across two starts. What WebDriver does not see (the
// toolkit's menus and dialogs) is read from the accessibility bus and the whole screen is
// kept as a picture of each step (support/x11.py), beside the suite's other screenshots.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { DAY, daysWork } from '../../web/e2e/support/daysWork.mjs';
import { env, sleep, startDevserver, startHost, stop, stopAll, until } from './support/host.mjs';
import { Page } from './support/page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const x11 = path.join(here, 'support/x11.py');
const password = randomBytes(12).toString('hex');
const shots = env.out;
let shotCount = 0;

const have = (tool) => {
  try {
    execFileSync('sh', ['-c', `command -v ${tool}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};
const missing = ['xdotool', 'openbox', 'xprop', '/usr/bin/python3'].filter((t) => !have(t));

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();
/** The toolkit's widgets of a process, as the accessibility bus gives them. */
const widgets = (pid) => JSON.parse(execFileSync('/usr/bin/python3', [x11, 'widgets', String(pid)], { encoding: 'utf8', timeout: 60_000 }));
const shownNames = (pid, roles) => widgets(pid).filter((w) => w.showing && (!roles || roles.includes(w.role))).map((w) => w.name);
/** The whole screen (menus and dialogs included), numbered after the suite's own pictures. */
const screen = (name) => {
  const file = path.join(shots, `host-${String(++shotCount).padStart(2, '0')}-${name}.png`);
  execFileSync('/usr/bin/python3', [x11, 'shot', file], { timeout: 30_000 });
  return file;
};

/** The web view as WebDriver draws it (the page's own dialogs, drawn at once). */
const pageShot = (page, name) => page.screenshot({ path: path.join(shots, `host-${String(++shotCount).padStart(2, '0')}-${name}.png`) });

/** The host's main window (the largest one it shows). */
function mainWindowOf(pid) {
  const ids = xdotool('search', '--onlyvisible', '--pid', pid).split('\n').filter(Boolean);
  let best = null;
  for (const id of ids) {
    const geometry = xdotool('getwindowgeometry', id);
    const [, w, h] = /Geometry: (\d+)x(\d+)/.exec(geometry) ?? [];
    if (!best || Number(w) * Number(h) > best.area) best = { id, area: Number(w) * Number(h), width: Number(w), height: Number(h) };
  }
  if (!best) throw new Error(`no window shown by ${pid}`);
  return best;
}

/** The middle of an element, in the window's own coordinates (the web view fills the window). */
async function middleOf(page, locator) {
  const box = await locator.boundingBox();
  return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
}

/** The pointer's button `button` clicked `times` at a point of the window. */
function clickAt(pid, { x, y }, button = 1, times = 1) {
  const { id } = mainWindowOf(pid);
  xdotool('mousemove', '--window', id, x, y);
  execFileSync('sleep', ['0.2']);
  xdotool('click', '--repeat', times, '--delay', 120, button);
}

async function signIn(page) {
  await page.getByPlaceholder("Entrez votre nom d'utilisateur").fill('claire.martin');
  await page.getByPlaceholder('Entrez votre mot de passe').fill(password);
  await page.getByRole('button', { name: 'Se connecter' }).click();
  await page.getByTestId('workspace').waitFor({ timeout: 90_000 });
}

// A window manager for the maximised state and the dialogs' focus, when the display has none.
let windowManager = null;
function startWindowManager() {
  const running = () => {
    try {
      return /window id/.test(execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { encoding: 'utf8' }));
    } catch {
      return false;
    }
  };
  if (running()) return;
  windowManager = spawn('openbox', ['--sm-disable'], { stdio: 'ignore', detached: true });
  return until(() => running(), 'the window manager', 10_000);
}

/** The PDF queues run.sh set up (cups_setup.sh's answer), or null when there are none. */
function cupsQueues() {
  if (process.env.VORLANE_DESKTOP_E2E_CUPS !== '0') return null;
  const said = Object.fromEntries(readFileSync(path.join(shots, 'cups.txt'), 'utf8').split('\n').map((l) => l.split('=')).filter((kv) => kv.length === 2));
  if (!said.VORLANE_TEST_PRINTERS) return null;
  return { printers: said.VORLANE_TEST_PRINTERS.split(' '), dirs: said.VORLANE_TEST_PDF_DIRS.split(':') };
}

/** The PDFs in the queues' folders, by path, with their times. */
function pdfsIn(dirs) {
  const found = new Map();
  for (const dir of dirs) {
    let names = [];
    try {
      names = readdirSync(dir);
    } catch {
      continue;
    }
    for (const name of names.filter((n) => n.endsWith('.pdf'))) {
      try {
        found.set(path.join(dir, name), statSync(path.join(dir, name)).mtimeMs);
      } catch {}
    }
  }
  return found;
}

describe('the window as a desktop program', { skip: missing.length ? `missing: ${missing.join(', ')}` : false }, () => {
  let server;
  const documents = path.join(shots, 'host-window-documents', 'Mes documents');
  const elsewhere = path.join(shots, 'host-window-documents', 'Ailleurs');

  /** The host on the demo, its user's documents folder set in its XDG configuration. */
  const startOnDemo = async (name) => {
    // A fresh user each start: no session kept from an earlier run.
    rmSync(path.join(shots, `${name}-home`), { recursive: true, force: true });
    const config = path.join(shots, `${name}-home`, 'config');
    mkdirSync(config, { recursive: true });
    writeFileSync(path.join(config, 'user-dirs.dirs'), `XDG_DOCUMENTS_DIR="${documents}"\n`);
    const started = await startHost({ name, environment: { VORLANE_BUSINESS_API_URL: server.api } });
    const page = new Page(started.session, { timeout: 30_000 });
    await page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
    return { ...started, page, pid: started.host.pid };
  };
  const quit = async ({ session, host }) => {
    await session.quit().catch(() => {});
    await stop(host);
  };

  before(async () => {
    mkdirSync(documents, { recursive: true });
    mkdirSync(elsewhere, { recursive: true });
    await startWindowManager();
    server = await startDevserver({ day: DAY, password });
  });
  after(async () => {
    await stopAll();
    if (windowManager) {
      try {
        process.kill(-windowManager.pid, 'SIGTERM');
      } catch {}
    }
  });

  it('the right button: nothing on an empty area, an edit menu in French in a field (in Spanish and English after a change), no reload, back nor inspector anywhere', async () => {
    const started = await startOnDemo('host-menus');
    const { page, pid } = started;
    try {
      const engineItems = ['Back', 'Forward', 'Stop', 'Reload', 'Inspect Element', 'Précédent', 'Suivant', 'Recharger', "Inspecter l'élément"];
      const menuItems = () => shownNames(pid, ['menu item', 'check menu item', 'radio menu item']);
      // An empty area of the sign-in page: its top left corner.
      clickAt(pid, { x: 12, y: 60 }, 3);
      await sleep(1500);
      screen('right-click-empty-area');
      assert.deepEqual(menuItems(), [], 'a menu opened on an empty area');
      xdotool('key', 'Escape');

      const field = page.getByPlaceholder("Entrez votre nom d'utilisateur");
      await field.fill('claire.martin');
      clickAt(pid, await middleOf(page, field), 3);
      const items = await until(() => {
        const shown = menuItems();
        return shown.length ? shown : null;
      }, 'the edit menu of the field', 10_000);
      screen('right-click-field');
      assert.deepEqual(items, ['Couper', 'Copier', 'Coller', 'Tout sélectionner']);
      for (const item of engineItems) assert.ok(!items.includes(item), `${item} in the menu`);
      // "Tout sélectionner" then "Couper", chosen with the pointer: the field is emptied.
      xdotool('key', 'Up', 'Return');
      await until(async () => (await page.evaluate(() => document.activeElement?.selectionEnd - document.activeElement?.selectionStart)) === 'claire.martin'.length, 'the text selected', 5_000);
      clickAt(pid, await middleOf(page, field), 3);
      await until(() => menuItems().length > 0, 'the edit menu again', 10_000);
      xdotool('key', 'Down', 'Return');
      await until(async () => (await field.inputValue()) === '', 'the field emptied by "Couper"', 5_000);
      await sleep(500);
      screen('right-click-field-cut');
      // The interface's other languages, from their text tables, at each change.
      for (const [language, words] of [['es', ['Cortar', 'Copiar', 'Pegar', 'Seleccionar todo']], ['en', ['Cut', 'Copy', 'Paste', 'Select all']]]) {
        await page.getByTestId('language-switcher').click();
        await page.locator(`[data-language-choice="${language}"]`).click();
        await until(async () => (await page.evaluate(() => navigator.language)).startsWith(language), `the page in ${language}`, 10_000);
        const box = page.locator('input').first();
        await box.fill('claire.martin');
        clickAt(pid, await middleOf(page, box), 3);
        const shown = await until(() => {
          const names = menuItems();
          return names.length ? names : null;
        }, `the edit menu in ${language}`, 10_000);
        screen(`right-click-field-${language}`);
        xdotool('key', 'Escape');
        assert.deepEqual(shown, words);
      }
    } catch (e) {
      screen('menus-failed');
      throw e;
    } finally {
      await quit(started);
    }
  });

  it('the export\'s save dialog: in French, in the documents folder, then in the last folder used, then in Spanish once the language changed', async () => {
    const started = await startOnDemo('host-dialogs');
    const { page, pid } = started;
    try {
      await signIn(page);
      // Its label in French, then in Spanish.
      const exporter = page.getByRole('button', { name: /^(Exporter|Exportar)$/ });
      const openExport = async () => {
        // The tools' "Configuration" section, unless it is still shown from the first export.
        if (!(await exporter.isVisible())) {
          const board = page.getByRole('button', { name: 'Tableau de navigation', exact: true });
          if (await board.isVisible()) await board.click();
          await page.getByPlaceholder('Rechercher un module...').fill('Outils');
          await page.locator('[data-module][title="Outils"]:visible').first().click();
          await page.getByPlaceholder('Rechercher un outil ou une section...').fill('Configuration');
          await page.getByText('Configuration', { exact: true }).first().click();
        }
        await exporter.click();
        return until(() => {
          const shown = widgets(pid).filter((w) => w.showing);
          return shown.some((w) => w.role === 'file chooser') ? shown : null;
        }, 'the save dialog', 20_000);
      };
      const first = await openExport();
      await sleep(500);
      screen('save-dialog-french');
      const names = first.map((w) => w.name);
      const buttons = first.filter((w) => w.role === 'push button').map((w) => w.name);
      assert.ok(buttons.includes('Annuler') && buttons.includes('Enregistrer'), JSON.stringify(buttons));
      for (const english of ['Cancel', 'Save', 'Name:', 'Other Locations']) assert.ok(!names.includes(english), `${english} in the dialog`);
      assert.ok(names.includes('Nom :') || names.includes('Nom\u00a0:'), JSON.stringify(names.filter(Boolean).slice(0, 80)));
      // It opens in the documents folder, shown in its path bar.
      assert.ok(names.includes(path.basename(documents)), `not in ${documents}: ${JSON.stringify(names.filter(Boolean).slice(0, 80))}`);
      // Saved into another folder, typed as a whole path in the name field.
      const target = path.join(elsewhere, `configuration-${Date.now()}.json`);
      xdotool('key', 'ctrl+a');
      xdotool('type', '--delay', 20, target);
      xdotool('key', 'Return');
      await until(() => existsSync(target), `the configuration written to ${target}`, 20_000);
      // The export's end, a message box with its OK (or a toast, which closes by itself).
      const done = page.getByRole('dialog').filter({ hasText: 'Export terminé' });
      await until(async () => (await done.count()) > 0, 'the export\'s end', 5_000).catch(() => {});
      if ((await done.count()) > 0) await done.getByRole('button', { name: 'OK', exact: true }).click();
      // The next save dialog opens there.
      const second = await openExport();
      await sleep(500);
      screen('save-dialog-last-folder');
      const secondNames = second.map((w) => w.name);
      assert.ok(secondNames.includes(path.basename(elsewhere)), `not in ${elsewhere}: ${JSON.stringify(secondNames.filter(Boolean).slice(0, 80))}`);
      xdotool('key', 'Escape');
      await until(() => !widgets(pid).some((w) => w.showing && w.role === 'file chooser'), 'the dialog closed', 10_000);
      // The language changed: the next dialog follows it.
      await page.getByTestId('user-menu').click();
      await page.getByTestId('menu-language').click();
      await page.locator('[data-language-choice="es"]').click();
      await page.getByTestId('user-menu').click();
      await until(async () => (await page.evaluate(() => navigator.language)) === 'es-ES', 'the page in Spanish', 10_000);
      // The tools' search, still open, looks for the section by its Spanish name.
      if (!(await exporter.isVisible())) await page.locator('input:visible').first().fill('Configuración');
      await until(async () => {
        if (await exporter.isVisible()) return true;
        await page.locator('button, [role="treeitem"], li, a', { hasText: 'Configuración' }).last().click();
        await sleep(500);
        return exporter.isVisible();
      }, 'the configuration section in Spanish', 20_000);
      const third = await openExport();
      await sleep(500);
      screen('save-dialog-spanish');
      const spanishButtons = third.filter((w) => w.role === 'push button').map((w) => w.name);
      assert.ok(spanishButtons.includes('Cancelar') && spanishButtons.includes('Guardar'), JSON.stringify(spanishButtons));
      // Its title too: the toolkit's word, not the host's French one.
      assert.ok(third.some((w) => w.role === 'file chooser' && w.name === 'Guardar'), JSON.stringify(third.filter((w) => w.role === 'file chooser')));
      xdotool('key', 'Escape');
    } catch (e) {
      screen('dialogs-failed');
      throw e;
    } finally {
      await quit(started);
    }
  });

  it('two quotations printed to the PDF printer across two starts give two files named by their documents; a printer gone is named and nothing prints', async (t) => {
    const queues = cupsQueues();
    if (!queues) {
      t.skip(`no PDF printer: ${existsSync(path.join(shots, 'cups.txt')) ? readFileSync(path.join(shots, 'cups.txt'), 'utf8').trim() : 'cups.txt missing'}`);
      return;
    }
    const printer = queues.printers[0];
    // A queue of this run's own: suites of other checkouts may print on this scheduler too.
    const gone = `vorlane-pdf-gone-${process.pid}`;
    const printedFiles = [];
    for (const [name, row] of [['host-print-first', 0], ['host-print-second', 1]]) {
      const started = await startOnDemo(name);
      const { page } = started;
      const day = daysWork(page);
      try {
        await signIn(page);
        await day.openModule('Devis');
        const numberCell = day.list().locator('td[data-field="QuotationNumber"]').nth(row);
        await numberCell.waitFor();
        const number = (await numberCell.innerText()).trim();
        assert.match(number, /^D\d+$/);
        await numberCell.dblclick();
        await page.getByRole('button', { name: /^Aperçu live/ }).first().click();
        await page.locator('.preview-page').first().waitFor();
        await page.getByRole('tab', { name: 'Impression', exact: true }).click();
        const picker = page.getByTestId('printer-picker');
        const select = picker.locator('[data-testid="printer-select"]');
        const choose = async (queue) => {
          await until(async () => (await select.evaluateAll((els, q) => [...els[0].options].some((o) => o.value === q), queue)), `${queue} in the list`, 20_000);
          await started.session.executeScript(`const [el, value] = arguments;
            Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(el, value);
            el.dispatchEvent(new Event('change', { bubbles: true }));`, await select.elementHandle(), queue);
        };
        const printNow = async (queue) => {
          await picker.getByRole('button', { name: 'Imprimer', exact: true }).click();
          const confirm = page.getByRole('dialog').filter({ hasText: `Imprimer 1 exemplaire sur « ${queue} » ?` });
          await confirm.getByRole('button', { name: 'Imprimer', exact: true }).click();
        };
        if (row === 1) {
          // Bad input: a printer chosen, then gone before the print (its queue removed).
          execFileSync('lpadmin', ['-p', gone, '-E', '-v', 'cups-pdf:/', '-P', '/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd'], { stdio: 'ignore', timeout: 30_000 });
          // The list is read when the tab opens: it is opened again for the new queue.
          await page.getByRole('tab', { name: 'Paramètres', exact: true }).click();
          await page.getByRole('tab', { name: 'Impression', exact: true }).click();
          await choose(gone);
          execFileSync('lpadmin', ['-x', gone], { stdio: 'ignore', timeout: 30_000 });
          const before = pdfsIn(queues.dirs);
          await printNow(gone);
          const refused = page.getByRole('dialog').filter({ hasText: `L'imprimante « ${gone} » est introuvable` });
          await refused.waitFor({ timeout: 120_000 });
          await pageShot(page, 'print-printer-gone');
          await refused.getByRole('button', { name: 'OK', exact: true }).click();
          await sleep(3000);
          const after = pdfsIn(queues.dirs);
          const written = [...after].filter(([file, time]) => before.get(file) !== time).map(([file]) => file);
          assert.deepEqual(written, [], 'a PDF was written for the printer gone');
        }
        await choose(printer);
        const since = Date.now();
        await printNow(printer);
        // Where it went, in the message after the print.
        const done = page.locator('[data-toast=success]').filter({ hasText: `Imprimé sur « ${printer} » : 1 exemplaire.` });
        await done.waitFor({ timeout: 120_000 });
        await pageShot(page, `print-${row + 1}-done`);
        // cups-pdf names its file after the job: the document and its number.
        const file = await until(() => {
          for (const [f, time] of pdfsIn(queues.dirs)) if (time >= since - 1000 && path.basename(f).startsWith(`Devis_${number}`)) return f;
          return null;
        }, `a PDF named after "Devis ${number}" (found: ${[...pdfsIn(queues.dirs).keys()].map((f) => path.basename(f)).join(', ')})`, 120_000);
        await until(() => {
          try {
            return execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' }).includes(number);
          } catch {
            return false;
          }
        }, `${number} in ${file}`, 30_000);
        printedFiles.push({ number, file });
      } catch (e) {
        screen(`${name}-failed`);
        throw e;
      } finally {
        await quit(started);
      }
    }
    // Two documents, two files: the first start's is still there.
    assert.notEqual(printedFiles[0].number, printedFiles[1].number);
    assert.notEqual(printedFiles[0].file, printedFiles[1].file);
    for (const { file, number } of printedFiles) assert.ok(execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' }).includes(number), `${file} lost ${number}`);
    console.log(`printed ${printedFiles.map((p) => path.basename(p.file)).join(' and ')}`);
  });

  it('a double click on the title bar maximises the window, another restores it', async () => {
    const started = await startOnDemo('host-title-bar');
    const { page, pid } = started;
    try {
      await signIn(page);
      const bar = page.getByTestId('window-title-bar');
      await page.locator('[data-testid=window-title-bar][data-ready=true]').waitFor();
      const maximised = () => page.getByTestId('title-maximize').getAttribute('data-maximized');
      const before = mainWindowOf(pid);
      assert.equal(await maximised(), 'false');
      const box = await bar.boundingBox();
      // Left of the middle: the title's text, away from the buttons on the right.
      const point = { x: Math.round(box.x + box.width * 0.4), y: Math.round(box.y + box.height / 2) };
      clickAt(pid, point, 1, 2);
      await until(async () => (await maximised()) === 'true', 'the window maximised', 10_000);
      const big = mainWindowOf(pid);
      assert.ok(big.width > before.width && big.height > before.height, JSON.stringify({ before, big }));
      screen('title-bar-maximised');
      clickAt(pid, { x: point.x, y: Math.round(box.height / 2) }, 1, 2);
      await until(async () => (await maximised()) === 'false', 'the window restored', 10_000);
      const again = mainWindowOf(pid);
      assert.deepEqual([again.width, again.height], [before.width, before.height]);
      screen('title-bar-restored');
    } catch (e) {
      screen('title-bar-failed');
      throw e;
    } finally {
      await quit(started);
    }
  });
});
