// The desktop suite's steps for the sheets' keys and layout in the real host: Ctrl+S from a
// phone field, a client sheet at the window's 800×600 minimum and at 1200×800, Escape on the
// date field's calendar and on the user menu, the configuration export's end as a toast. The pointer and the keyboard are the X server's
// own (xdotool under the suite's Xvfb), so what the window receives is what a user's hands
// give it. Registered by desktop.e2e.test.mjs, with its helpers.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { DAY, apiSession } from '../../web/e2e/support/daysWork.mjs';
import { env, startDevserver, startHost, stop, until } from './support/host.mjs';

const CLIENT = 'C00001';
const NEW_MOBILE = { typed: '0711223344', stored: '+33711223344' };

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();
const hasXdotool = () => {
  try {
    execFileSync('xdotool', ['version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};

/**
 * The X server's pointer and keyboard over the host's window. Where the page's (0, 0) lies on
 * the screen is read from the pointer's moves as the page reports them, and read again at each
 * click (the window moves when it changes size).
 */
async function xInput(host, page) {
  // The main window: the largest the host shows.
  const window = await until(() => {
    const sized = xdotool('search', '--onlyvisible', '--pid', host.pid).split('\n').filter(Boolean).map((id) => {
      const [, w, h] = /Geometry: (\d+)x(\d+)/.exec(xdotool('getwindowgeometry', id)) ?? [0, 0, 0];
      return { id, area: Number(w) * Number(h) };
    });
    return sized.sort((a, b) => b.area - a.area)[0]?.id;
  }, "the host's X window", 30_000);
  /** Moves the pointer to a screen point; answers where the page saw it. */
  const moveTo = async (x, y) => {
    await page.evaluate(() => {
      window.__vorlaneMove = null;
      if (window.__vorlaneTracked) return;
      window.__vorlaneTracked = true;
      addEventListener('mousemove', (e) => (window.__vorlaneMove = { x: e.clientX, y: e.clientY }), { capture: true });
    });
    // A move of one pixel first: the page is told of a move only when the pointer moves.
    xdotool('mousemove', '--sync', x - 1, y - 1);
    xdotool('mousemove', '--sync', x, y);
    return until(() => page.evaluate(() => window.__vorlaneMove), 'the pointer seen by the page', 10_000);
  };
  const geometry = Object.fromEntries(xdotool('getwindowgeometry', '--shell', window).split('\n').map((l) => l.split('=')));
  const probe = { x: Number(geometry.X) + 200, y: Number(geometry.Y) + 200 };
  const first = await moveTo(probe.x, probe.y);
  const origin = { dx: probe.x - first.x, dy: probe.y - first.y };
  return {
    window,
    /** A click of the pointer at the middle of the element (scrolled into view first). */
    async click(locator) {
      const e = await locator.element();
      const box = await page.session.executeScript(
        `arguments[0].scrollIntoView({ block: 'nearest', inline: 'nearest' }); const r = arguments[0].getBoundingClientRect();
         return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`, e);
      for (let attempt = 0; attempt < 3; attempt++) {
        const seen = await moveTo(box.x + origin.dx, box.y + origin.dy);
        if (Math.abs(seen.x - box.x) <= 1 && Math.abs(seen.y - box.y) <= 1) break;
        origin.dx += box.x - seen.x;
        origin.dy += box.y - seen.y;
      }
      xdotool('click', 1);
    },
    /** Keys as xdotool names them ("ctrl+s", "Escape"), to the window that has the focus. */
    key(...keys) {
      xdotool('key', '--delay', 50, ...keys);
    },
    type(text) {
      xdotool('type', '--delay', 40, text);
    },
  };
}

/** The element at the middle of the locator's element is that element or inside it: it is shown, not covered. */
async function uncovered(page, locator) {
  const e = await locator.element();
  return page.session.executeScript(`const e = arguments[0]; const r = e.getBoundingClientRect();
    if (r.width === 0 || r.right > innerWidth || r.bottom > innerHeight || r.left < 0 || r.top < 0) return false;
    const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
    return hit !== null && (hit === e || e.contains(hit));`, e);
}

/** What of the sheet scrolls sideways: the sheet and what holds it, up to the page. */
async function sideways(page) {
  return page.evaluate(() => {
    const sheet = document.querySelector('[data-entity-sheet]:not([hidden])') ?? document.body;
    const wide = [];
    for (let e = sheet; e; e = e.parentElement) if (e.scrollWidth > e.clientWidth + 1) wide.push(`${e.tagName}.${e.className} ${e.scrollWidth} > ${e.clientWidth}`);
    return wide;
  });
}

export function sheetKitSteps({ drive, signIn, password, withShotOnFailure }) {
  describe('the sheets\' keys and layout in the real window, with the X server\'s pointer and keyboard', { skip: hasXdotool() ? false : 'xdotool is not installed' }, () => {
    let server, host, session, page, day, shoot, x, api, clientId;
    const sheet = () => page.locator(`[data-entity-sheet="client-${clientId}"]`);
    const mobile = () => sheet().locator('[data-field="MobilePhone"] input[type="tel"]');
    const readClient = async () => (await api.read('client', 'Id', clientId))[0];
    const resize = async (width, height) => {
      await session.manage().window().setRect({ width, height });
      await until(async () => (await page.evaluate(() => [innerWidth, innerHeight].join('x'))) === `${width}x${height}`, `the window at ${width}×${height}`, 10_000).catch(() => {
        // Not taken through WebDriver: the X server's own resize.
        xdotool('windowsize', '--sync', x.window, width, height);
      });
      await until(async () => (await page.evaluate(() => [innerWidth, innerHeight].join('x'))) === `${width}x${height}`, `the window at ${width}×${height}`, 10_000);
    };

    it('signs in and opens a client sheet', async () => {
      server = await startDevserver({ day: DAY, password });
      ({ host, session } = await startHost({ name: 'sheet-kit', environment: { VORLANE_BUSINESS_API_URL: server.api } }));
      let shootNow;
      ({ page, day, shoot: shootNow } = drive(session));
      // The window's picture is taken once the page has painted what was just checked: under
      // the virtual display a picture taken at once can still show the frame before.
      shoot = async (name) => {
        await page.session.executeAsyncScript(`const done = arguments[0];
          const timer = setTimeout(done, 1000);
          requestAnimationFrame(() => requestAnimationFrame(() => { clearTimeout(timer); setTimeout(done, 150); }));`);
        await shootNow(name);
      };
      await withShotOnFailure(shoot, 'sheet-kit-open', async () => {
        await page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
        await signIn(page);
        x = await xInput(host, page);
        api = await apiSession(server, 'claire.martin', password);
        clientId = (await api.read('client', 'Reference', CLIENT))[0].Id;
        await day.openModule('Clients');
        await (await day.listCell(CLIENT)).dblclick();
        await mobile().waitFor();
        await shoot('sheet-kit-client');
      });
    });

    it('Ctrl+S from the mobile field, typed into and not left, saves the client: read back through the API', async () => {
      assert.ok(clientId, 'no client sheet open');
      await withShotOnFailure(shoot, 'sheet-kit-ctrl-s', async () => {
        assert.notEqual((await readClient()).MobilePhone, NEW_MOBILE.stored);
        await x.click(mobile());
        await until(() => page.evaluate(() => document.activeElement?.type === 'tel'), 'the mobile field focused', 5_000);
        x.key('ctrl+a');
        x.type(NEW_MOBILE.typed);
        await shoot('sheet-kit-mobile-typed');
        x.key('ctrl+s');
        await until(async () => (await readClient()).MobilePhone === NEW_MOBILE.stored, `the mobile number ${NEW_MOBILE.stored} on the server`, 15_000);
        // Saved from the field: the focus stayed in it, the sheet is no longer modified.
        assert.equal(await page.evaluate(() => document.activeElement?.type), 'tel');
        await until(async () => (await sheet().locator('.field-modified').count()) === 0, 'the sheet saved', 10_000);
        await shoot('sheet-kit-mobile-saved');
      });
    });

    for (const [width, height] of [[800, 600], [1200, 800]]) {
      it(`the client sheet at ${width}×${height}: its name and save button shown, none covered, nothing sideways; the save clicked saves`, async () => {
        assert.ok(clientId, 'no client sheet open');
        await withShotOnFailure(shoot, `sheet-kit-${width}x${height}`, async () => {
          await resize(width, height);
          const title = sheet().locator('[data-sheet-title]');
          const save = sheet().locator('[data-sheet-banner] [data-sheet-action="save"] button');
          await until(async () => (await uncovered(page, title)) && (await uncovered(page, save)), 'the name and the save button shown', 10_000);
          assert.equal(await title.getAttribute('title'), (await title.innerText()).trim());
          assert.deepEqual(await sideways(page), []);
          await shoot(`sheet-kit-${width}x${height}`);
          // A change, saved by the banner's button under the pointer.
          const number = { typed: `07112233${String(width).slice(0, 2)}`, stored: `+337112233${String(width).slice(0, 2)}` };
          await x.click(mobile());
          x.key('ctrl+a');
          x.type(number.typed);
          x.key('Tab');
          await x.click(save);
          await until(async () => (await readClient()).MobilePhone === number.stored, `the mobile number ${number.stored} on the server`, 15_000);
          await shoot(`sheet-kit-${width}x${height}-saved`);
        });
      });
    }

    it('Escape closes the date field\'s calendar (the date kept) and the user menu', async () => {
      assert.ok(clientId, 'no client sheet open');
      await withShotOnFailure(shoot, 'sheet-kit-escape', async () => {
        await resize(1600, 900);
        const entry = sheet().locator('[data-field="EntryDate"]');
        const date = await entry.locator('input').first().inputValue();
        assert.match(date, /^\d\d\/\d\d\/\d\d$/);
        // The date field focused, as a user filling in the sheet has it, then its calendar opened.
        await x.click(entry.locator('input').first());
        await x.click(entry.getByRole('button', { name: 'Ouvrir le calendrier' }));
        const calendar = page.locator('.vorlane-datepicker');
        await calendar.waitFor();
        await shoot('sheet-kit-calendar-open');
        x.key('Escape');
        await until(async () => !(await calendar.isVisible()), 'the calendar closed', 5_000);
        assert.equal(await entry.locator('input').first().inputValue(), date);
        await shoot('sheet-kit-calendar-closed');

        const menu = page.getByTestId('user-menu-panel');
        await x.click(page.getByTestId('user-menu'));
        await menu.waitFor();
        await shoot('sheet-kit-user-menu-open');
        x.key('Escape');
        await until(async () => !(await menu.isVisible()), 'the user menu closed', 5_000);
        await shoot('sheet-kit-user-menu-closed');
      });
    });

    it('a quotation\'s lines drawer open over the banner at 800×600: its handle shows the name, the commands folded, the standard actions and the totals', async () => {
      assert.ok(clientId, 'not signed in');
      await withShotOnFailure(shoot, 'sheet-kit-drawer', async () => {
        await resize(1600, 900);
        await day.openModule('Devis');
        await day.list().locator('td[data-item-id]').first().dblclick();
        const toggle = page.locator('[data-entity-sheet]:visible [data-drawer-toggle]').first();
        await toggle.waitFor();
        await x.click(toggle);
        const handle = page.locator('[data-entity-sheet]:visible [data-handle-banner-actions="shown"]').first();
        await handle.waitFor();
        await resize(800, 600);
        // Every item of the handle inside it and not covered.
        const hidden = () => page.evaluate(() => {
          const slot = [...document.querySelectorAll('[data-handle-banner-actions="shown"]')].find((e) => e.getBoundingClientRect().width > 0);
          const row = slot?.parentElement?.parentElement;
          if (!row) return ['no handle'];
          const frame = row.getBoundingClientRect();
          return [...row.querySelectorAll('[data-handle-name], [data-sheet-action], [data-folded-commands], [data-drawer-toggle], [data-handle-total]')].filter((e) => {
            const r = e.getBoundingClientRect();
            if (r.width === 0 || r.left < frame.left - 0.5 || r.right > frame.right + 0.5 || r.top < 0) return true;
            const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            return !(hit && (hit === e || e.contains(hit)));
          }).map((e) => e.dataset.sheetAction ?? e.dataset.handleTotal ?? e.outerHTML.slice(0, 60));
        });
        await until(async () => (await hidden()).length === 0, 'every item of the handle shown', 10_000).catch(async (e) => {
          throw new Error(`${e.message}: ${JSON.stringify(await hidden())}`);
        });
        await shoot('sheet-kit-drawer-800x600');
        await x.click(page.locator('[data-handle-banner-actions="shown"] [data-folded-commands]').first());
        const panel = page.locator('[data-folded-commands-panel]');
        await panel.waitFor();
        assert.ok((await panel.locator('[data-sheet-action]').count()) > 3);
        await shoot('sheet-kit-drawer-commands');
        x.key('Escape');
        await until(async () => (await panel.count()) === 0, 'the commands panel closed', 5_000);
        await resize(1600, 900);
      });
    });

    it('the configuration export, saved through the toolkit\'s dialog, ends in a toast and stops nothing', async () => {
      assert.ok(clientId, 'not signed in');
      await withShotOnFailure(shoot, 'sheet-kit-export', async () => {
        await day.openModule('Outils');
        await page.getByPlaceholder('Rechercher un outil ou une section...').fill('Configuration');
        await page.getByText('Configuration', { exact: true }).first().click();
        const before = new Set(xdotool('search', '--onlyvisible', '--pid', host.pid).split('\n').filter(Boolean));
        await x.click(page.getByRole('button', { name: 'Exporter', exact: true }));
        // The toolkit's save dialog, a window of its own: the file typed as a whole path.
        const dialog = await until(() => xdotool('search', '--onlyvisible', '--pid', host.pid).split('\n').filter((id) => id && !before.has(id)).at(-1), 'the save dialog', 20_000);
        await new Promise((resolve) => setTimeout(resolve, 500));
        xdotool('windowfocus', '--sync', dialog);
        const target = path.join(env.out, `configuration-${Date.now()}.json`);
        x.key('ctrl+a');
        x.type(target);
        x.key('Return');
        await until(() => existsSync(target), `the configuration written to ${target}`, 20_000);
        const toast = page.locator('[data-toast="success"]');
        await toast.waitFor({ timeout: 10_000 });
        assert.match(await toast.innerText(), /Export terminé : \d+ vues, \d+ filtres et 6 réglages\./);
        assert.equal(await page.getByRole('dialog').count(), 0);
        await shoot('sheet-kit-export-toast');
      });
    });

    it('quits', async () => {
      await session?.quit().catch(() => {});
      await stop(host);
      await stop(server?.child);
    });
  });
}
