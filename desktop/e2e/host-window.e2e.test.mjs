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
import { DAY } from '../../web/e2e/support/daysWork.mjs';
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

describe('the window as a desktop program', { skip: missing.length ? `missing: ${missing.join(', ')}` : false }, () => {
  let server;
  const documents = path.join(shots, 'host-window-documents', 'Mes documents');
  const elsewhere = path.join(shots, 'host-window-documents', 'Ailleurs');

  /** The host on the demo, its user's documents folder set in its XDG configuration. */
  const startOnDemo = async (name) => {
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

  it('the right button: nothing on an empty area, an edit menu in French in a field, no reload, back nor inspector anywhere', async () => {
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
    } catch (e) {
      screen('menus-failed');
      throw e;
    } finally {
      await quit(started);
    }
  });

  it('the export\'s save dialog: in French, in the documents folder, then in the last folder used', async () => {
    const started = await startOnDemo('host-dialogs');
    const { page, pid } = started;
    try {
      await signIn(page);
      const exporter = page.getByRole('button', { name: 'Exporter', exact: true });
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
    } catch (e) {
      screen('dialogs-failed');
      throw e;
    } finally {
      await quit(started);
    }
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
