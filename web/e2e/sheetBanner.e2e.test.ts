// The client sheet from the desktop window's 800×600 minimum up, in Debian's Chromium against
// the devserver's small demo: its banner shows the record's name (shortened, whole on hover),
// the standard actions, every tab button and command, none covered by another; no part of the
// sheet scrolls sideways; a phone number reads whole. With VORLANE_SCREENS_DIR set, a screenshot
// of each width goes there.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { ScreensWindow } from './support/screensWorkspace';
import { anyDialog, withSheetWorkspace } from './support/sheetWorkspace';

const shots = process.env.VORLANE_SCREENS_DIR;
let page: Page;
let clientId: string;
const firstId = (endpoint: string) => page.evaluate((e) => (globalThis as unknown as { screens: { firstId(e: string): Promise<string | null> } }).screens.firstId(e), endpoint);
withSheetWorkspace({}, anyDialog, async (opened) => {
  page = opened.page;
  clientId = (await firstId('client'))!;
  await page.evaluate((id) => (globalThis as ScreensWindow).screens.openSheet('client', id), clientId);
  await page.locator(`[data-entity-sheet="client-${clientId}"] [data-sheet-title]`).waitFor();
});

/** What the page shows of the sheet at this size, read in one go. */
function layout() {
  return page.evaluate((id) => {
    const sheet = document.querySelector<HTMLElement>(`[data-entity-sheet="client-${id}"]`)!;
    const banner = sheet.querySelector<HTMLElement>('[data-sheet-banner]')!;
    const frame = banner.getBoundingClientRect();
    // Shown whole inside the banner and not covered at its middle nor at its two ends.
    const shown = (e: Element) => {
      const r = e.getBoundingClientRect();
      if (r.width === 0 || r.left < frame.left || r.right > frame.right + 0.5 || r.top < frame.top || r.bottom > frame.bottom + 0.5) return false;
      return [r.left + 2, r.left + r.width / 2, r.right - 2].every((x) => {
        const hit = document.elementFromPoint(x, r.top + r.height / 2);
        return hit !== null && (e === hit || e.contains(hit));
      });
    };
    const title = sheet.querySelector<HTMLElement>('[data-sheet-title]')!;
    const buttons = [...banner.querySelectorAll<HTMLElement>('[data-sheet-action], [data-sheet-tab-button]')];
    // The sheet and what holds it, up to the page: none wider than its box.
    const sideways: string[] = [];
    for (let e: HTMLElement | null = sheet; e; e = e.parentElement) if (e.scrollWidth > e.clientWidth + 1) sideways.push(`${e.tagName}.${e.className} ${e.scrollWidth} > ${e.clientWidth}`);
    for (const e of sheet.querySelectorAll<HTMLElement>('*'))
      if (['auto', 'scroll'].includes(getComputedStyle(e).overflowX) && e.scrollWidth > e.clientWidth + 1) sideways.push(`${e.tagName}.${e.className} ${e.scrollWidth} > ${e.clientWidth}`);
    const mobile = sheet.querySelector<HTMLInputElement>('[data-field="MobilePhone"] input[type="tel"]')!;
    return {
      title: { text: title.textContent, hover: title.title, shown: shown(title) },
      hidden: buttons.filter((b) => !shown(b)).map((b) => b.dataset.sheetAction ?? `tab ${b.dataset.sheetTabButton}`),
      buttons: buttons.length,
      sideways,
      phone: { value: mobile.value, cut: mobile.scrollWidth > mobile.clientWidth + 1 },
    };
  }, clientId);
}

describe('the client sheet at every width from the window minimum', () => {
  it.each([
    [800, 600],
    [1000, 700],
    [1200, 800],
    [1300, 800],
    [1600, 900],
  ])('%i×%i: the name and every button of the banner shown, nothing scrolls sideways, the phone reads whole', async (width, height) => {
    await page.setViewportSize({ width, height });
    // Laid out again once the banner has measured its new width.
    await expect.poll(async () => (await layout()).hidden, { timeout: 5_000 }).toEqual([]);
    const seen = await layout();
    if (shots) await page.screenshot({ path: `${shots}/sheet-banner-${width}x${height}.png` });
    expect(seen.title.shown).toBe(true);
    expect(seen.title.hover).toBe(seen.title.text);
    // The standard actions and the client's tab buttons and commands.
    expect(seen.buttons).toBeGreaterThan(20);
    expect(seen.sideways).toEqual([]);
    expect(seen.phone.value).not.toBe('');
    expect(seen.phone.cut).toBe(false);
  });
});

/** The open drawer's handle, standing over the banner: what of it is shown, read in one go. */
function handleLayout(tabId: string) {
  return page.evaluate((id) => {
    const sheet = document.querySelector<HTMLElement>(`[data-entity-sheet="${id}"]`)!;
    const handle = sheet.querySelector<HTMLElement>('[data-sheet-drawer] [data-handle-banner-actions="shown"]')?.closest<HTMLElement>('[data-sheet-drawer] > div > div') ?? null;
    if (!handle) return null;
    const frame = handle.getBoundingClientRect();
    const shown = (e: Element) => {
      const r = e.getBoundingClientRect();
      if (r.width === 0 || r.left < frame.left - 0.5 || r.right > frame.right + 0.5) return false;
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return hit !== null && (e === hit || e.contains(hit));
    };
    const name = handle.querySelector('[data-handle-name]');
    return {
      name: name ? shown(name) : false,
      hidden: [...handle.querySelectorAll<HTMLElement>('[data-sheet-action], [data-folded-commands], [data-drawer-toggle], [data-handle-total]')]
        .filter((e) => !shown(e))
        .map((e) => e.dataset.sheetAction ?? e.dataset.handleTotal ?? (e.hasAttribute('data-drawer-toggle') ? 'toggle' : 'folded')),
    };
  }, tabId);
}

describe('a sheet with its lines drawer open over the banner', () => {
  it.each([
    ['quotation', 800, 600],
    ['quotation', 1000, 700],
    ['quotation', 1200, 800],
    ['quotation', 1600, 900],
    ['invoice', 800, 600],
    ['invoice', 1200, 800],
    ['appointment', 800, 600],
    ['appointment', 1200, 800],
  ])('%s at %i×%i: the handle shows the name, the commands (folded when short of room), the standard actions and the totals', async (endpoint, width, height) => {
    const id = (await firstId(endpoint))!;
    await page.setViewportSize({ width: 1600, height: 900 });
    await page.evaluate(([e, i]) => (globalThis as ScreensWindow).screens.openSheet(e!, i!), [endpoint, id]);
    const sheet = page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
    await sheet.locator('[data-drawer-toggle]').waitFor();
    // Opened by its own click (a pointer's click scrolled to it would scroll the sheet's clipped edge).
    if ((await sheet.locator('[data-sheet-drawer="open"]').count()) === 0) await sheet.locator('[data-drawer-toggle]').evaluate((b: HTMLElement) => b.click());
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(800);
    if (shots) await page.screenshot({ path: `${shots}/sheet-handle-${endpoint}-${width}x${height}.png` });
    await expect.poll(async () => (await handleLayout(`${endpoint}-${id}`))?.hidden, { timeout: 5_000 }).toEqual([]);
    expect((await handleLayout(`${endpoint}-${id}`))!.name).toBe(true);
    // Folded, the commands open in a panel of their own, which Escape closes.
    const folded = sheet.locator('[data-handle-banner-actions="shown"] [data-folded-commands]');
    if ((await folded.count()) > 0) {
      await folded.click();
      const panel = page.locator('[data-folded-commands-panel]');
      await panel.waitFor();
      expect(await panel.locator('[data-sheet-action]').count()).toBeGreaterThan(3);
      await page.keyboard.press('Escape');
      await panel.waitFor({ state: 'detached' });
    }
  });
});
