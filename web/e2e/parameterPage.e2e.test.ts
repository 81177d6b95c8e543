// The parameter page in Debian's Chromium against the devserver, signed in as the demo
// administrator: a rich text writes its HTML and its plain text, a parameter shown twice is one
// value, a free-field label typed and cleared sends nothing, Save sends the parameters then
// the reference tables, the free-field labels and the user configuration, Revert restores
// them, a navigation request selects again with a new stamp, a row without record is
// read-only, a browser shows no "Parcourir…", and a search's rows are text until focused or
// clicked, then edited, saved and reverted as the page's own. A user who is not an
// administrator is refused.
import { mkdirSync } from 'node:fs';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-admin';
let workspace: ScreensWorkspace;
let page: Page;
const ids: Record<string, string> = {};

const PARAMETERS = [
  { Name: 'contractTextRtf', Value: '<p>Ancien</p>', Type: 'nvarchar', Length: 4000 },
  { Name: 'contractText', Value: 'Ancien', Type: 'nvarchar', Length: 4000 },
  { Name: 'quoteTopMargin', Value: '10', Type: 'int', Length: 4 },
  { Name: 'quoteBottomMargin', Value: '8', Type: 'int', Length: 4 },
  { Name: 'workOrderFormat', Value: '0', Type: 'int', Length: 4 },
  { Name: 'stock', Value: 'false', Type: 'bit', Length: 1 },
  { Name: 'rootFolder', Value: 'C:\\Vorlane', Type: 'nvarchar', Length: 4000 },
];

// The demo holds one record per setting: a test's values are written into those records,
// whose ids it then names.
async function adopt(ws: ScreensWorkspace, records: Record<string, unknown>[]): Promise<{ Id: string }[]> {
  const headers = { 'Content-Type': 'application/json', Authorization: `Bearer ${ws.adminToken}` };
  const stored = (await (await fetch(`${ws.servers.businessRoot}parameter/fetch`, { method: 'POST', headers, body: JSON.stringify({ PageSize: 1000 }) })).json()) as {
    Data: { Id: string; Name: string }[];
  };
  const found = records.map((r) => stored.Data.find((d) => d.Name === r.Name));
  expect(found.every(Boolean)).toBe(true);
  const patch = records.map((r, i) => ({ ...r, Id: found[i]!.Id }));
  const answer = await fetch(`${ws.servers.businessRoot}parameter`, { method: 'PATCH', headers, body: JSON.stringify(patch) });
  expect(answer.status).toBe(200);
  return found.map((f) => ({ Id: f!.Id }));
}

const valueOf = (name: string) => page.evaluate((id) => (globalThis as W).screens.record('parameter', id)?.Value ?? null, ids[name]!);
const changed = (name: string) => page.evaluate((id) => (globalThis as W).screens.isChanged('parameter', id), ids[name]!);
// Save is disabled while it saves (its spinner shown), as well as once nothing is left to save:
// the save is over when it is disabled without the spinner, its answers applied to the records.
const saveOver = (save: Locator) => save.evaluate((button) => (button as HTMLButtonElement).disabled && button.querySelector('.animate-spin') === null);
const tree = (key: string) => page.locator(`[data-testid=parameter-tree] [data-section=${key}] > button`);
const writes = async () =>
  (await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch') && !r.path.includes('/_devserver/'));

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  workspace = await openScreensWorkspace({ user: 'admin' });
  page = workspace.page;
  const created = await adopt(workspace, PARAMETERS);
  PARAMETERS.forEach((p, i) => (ids[p.Name] = created[i]!.Id));
  // A setting without record: its row is read-only.
  const [centered] = await adopt(workspace, [{ Name: 'centeredHeader' }]);
  const removed = await fetch(`${workspace.servers.businessRoot}parameter`, {
    method: 'DELETE',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${workspace.adminToken}` },
    body: JSON.stringify([centered!.Id]),
  });
  expect(removed.status).toBe(200);
  await page.evaluate(() => (globalThis as W).screens.openTabById('parameters'));
  await page.getByTestId('parameter-page').waitFor({ timeout: 60_000 });
  await page.locator('[data-testid=parameter-content] [data-row=contractTextRtf]').waitFor({ timeout: 60_000 });
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the parameter page', () => {
  it('shows its sections, no "Parcourir…" in a browser, and a row without record read-only', async () => {
    await tree('planning').click();
    await page.locator('[data-section-card=planning]').waitFor();
    await page.screenshot({ path: `${SHOTS}/parameters-planning.png` });
    await tree('ventes').click();
    await page.locator('[data-section-card=ventes]').waitFor();
    await page.screenshot({ path: `${SHOTS}/parameters-ventes.png` });
    await tree('general').click();
    await page.locator('[data-row=rootFolder] input').waitFor();
    await page.screenshot({ path: `${SHOTS}/parameters-general.png` });
    expect(await page.getByText('Parcourir…').count()).toBe(0);
    expect(await page.locator('[data-row=rootFolder] input').inputValue()).toBe('C:\\Vorlane');
    // centeredHeader has no record: its box stays disabled.
    expect(await page.locator('[data-row=centeredHeader] input[type=checkbox]').getAttribute('aria-readonly')).toBe('true');
  });

  it('opens a select\'s list just under its field, whole and on top', async () => {
    await tree('planning').click();
    const field = page.locator('[data-row=workOrderFormat] [data-combobox]');
    await field.scrollIntoViewIfNeeded();
    await field.click();
    const list = page.locator('[data-combobox-list]');
    await list.waitFor();
    const [f, l] = [(await field.boundingBox())!, (await list.boundingBox())!];
    expect(Math.abs(l.y - (f.y + f.height)) < 12 || Math.abs(l.y + l.height - f.y) < 12, `list at ${l.y}, field ${f.y}–${f.y + f.height}`).toBe(true);
    expect(Math.abs(l.x - f.x)).toBeLessThan(12);
    // What the window shows at the list's middle is the list itself, not the card's edge.
    const onTop = await page.evaluate(([x, y]) => !!document.elementFromPoint(x!, y!)?.closest('[data-combobox-list]'), [l.x + l.width / 2, l.y + l.height / 2]);
    expect(onTop).toBe(true);
    await page.keyboard.press('Escape');
    await list.waitFor({ state: 'detached' });
  });

  it('writes a rich text as HTML and plain text, and one margin shown twice as one value', async () => {
    await tree('clients').click();
    await page.locator('[data-row="contractTextRtf"]').scrollIntoViewIfNeeded();
    const editor = page.locator('[data-row="contractTextRtf"] .ProseMirror');
    await editor.click();
    await page.keyboard.press('End');
    await page.keyboard.type(' et nouveau');
    await page.locator('[data-testid=parameter-page] input[type=search]').click();
    await expect.poll(() => valueOf('contractText')).toBe('Ancien et nouveau');
    expect(await valueOf('contractTextRtf')).toContain('Ancien et nouveau</p>');
    expect(await changed('contractTextRtf')).toBe(true);
    expect(await changed('contractText')).toBe(true);

    await page.getByRole('button', { name: 'Afficher tout' }).click();
    const margins = page.locator('[data-row=quoteTopMargin]:not([hidden]) input');
    await expect.poll(() => margins.count()).toBe(2);
    await margins.first().fill('15');
    await margins.first().press('Tab');
    await expect.poll(() => margins.nth(1).inputValue()).toBe('15');
    expect(await valueOf('quoteTopMargin')).toBe('15');
  });

  it('drops a free-field label typed and cleared without a call, then saves everything in order and reverts', async () => {
    await workspace.clearRequestLog();
    await tree('clients').click();
    await page.locator('[data-testid=parameter-tree] [data-entry=infosSuppLabels] > button').click();
    const slot = page.getByLabel('Clients 1', { exact: true });
    await slot.fill('Code porte');
    await slot.press('Tab');
    await slot.fill('');
    await slot.press('Tab');
    expect(await writes()).toEqual([]);

    // One of each kind: a parameter (already edited above), a reference table, a free-field label, a preference.
    await slot.fill('Digicode');
    await slot.press('Tab');
    await page.evaluate(() => (globalThis as W).screens.setAskSaveOnTabClose('always'));
    const vat = await page.evaluate(() => (globalThis as W).screens.create('vat', { Vat1: 7.5, Code: 'E2E' }));
    await page.evaluate((id) => (globalThis as W).screens.update('vat', id, { Code: 'E2E-B' }), vat);
    await workspace.clearRequestLog();
    const save = page.getByRole('button', { name: 'Sauvegarder' });
    await expect.poll(() => save.isEnabled()).toBe(true);
    await save.click();
    try {
      await expect.poll(async () => (await writes()).some((r) => r.path.toLowerCase().startsWith('/api/userconfig')), { timeout: 30_000 }).toBe(true);
      await expect.poll(() => saveOver(save)).toBe(true);
    } catch (e) {
      await page.screenshot({ path: `${SHOTS}/debug-after-save.png` });
      console.log(JSON.stringify(await workspace.requestLog()));
      throw e;
    }
    const order = (await writes()).map((r) => r.path.replace(/^\/api\//, '').split('/')[0]!.toLowerCase());
    const first = (name: string) => order.indexOf(name);
    expect(order.filter((p) => p === 'parameter').length).toBeGreaterThanOrEqual(1);
    expect(first('parameter')).toBe(0);
    expect(first('parameter')).toBeLessThan(first('vat'));
    expect(first('vat')).toBeLessThan(first('additionalinformation'));
    expect(first('additionalinformation')).toBeLessThan(first('userconfig'));
    expect(await valueOf('quoteTopMargin')).toBe('15');

    // Revert: an edit of each kind comes back.
    await page.locator('[data-testid=parameter-tree] [data-entry=infosSuppLabels] > button').click();
    await tree('planning').click();
    const margin = page.locator('[data-row=quoteTopMargin]:not([hidden]) input');
    await margin.fill('22');
    await margin.press('Tab');
    await tree('clients').click();
    await page.locator('[data-testid=parameter-tree] [data-entry=infosSuppLabels] > button').click();
    await slot.fill('Badge');
    await slot.press('Tab');
    await page.evaluate((id) => (globalThis as W).screens.update('vat', id, { Code: 'E2E-C' }), vat);
    await page.evaluate(() => (globalThis as W).screens.setAskSaveOnTabClose('never'));
    await page.getByRole('button', { name: 'Annuler les modifications' }).click();
    await expect.poll(() => valueOf('quoteTopMargin')).toBe('15');
    await expect.poll(() => slot.inputValue()).toBe('Digicode');
    expect(await page.evaluate((id) => (globalThis as W).screens.record('vat', id)?.Code, vat)).toBe('E2E-B');
    expect(await page.evaluate(() => (globalThis as W).screens.askSaveOnTabClose())).toBe('always');
  });

  it('selects again the same place for a request with a new stamp', async () => {
    const navigate = (ts: number) =>
      page.evaluate((stamp) => (globalThis as W).screens.navigateParameters({ section: 'ventes', subsection: 'devis', _ts: stamp }), ts);
    const shownPlaces = () =>
      page.locator('[data-testid=parameter-content] [data-subsection]:not([hidden])').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-subsection')));
    await navigate(1);
    await expect.poll(shownPlaces).toEqual(['ventes/devis']);
    await tree('articles').click();
    await expect.poll(shownPlaces).toContain('articles/edi');
    await navigate(2);
    await expect.poll(shownPlaces).toEqual(['ventes/devis']);
    expect(workspace.pageErrors).toEqual([]);
  });

  it('draws a search\'s rows over the page, edited there as on it, and shows the page again where it was', async () => {
    await page.getByRole('button', { name: 'Afficher tout' }).click();
    const content = page.getByTestId('parameter-content');
    await content.evaluate((c) => c.scrollTo({ top: 1500 }));
    const top = await content.evaluate((c) => c.scrollTop);
    expect(top).toBeGreaterThan(0);
    const search = page.locator('[data-testid=parameter-page] input[type=search]');
    const results = page.getByTestId('parameter-search-results');
    // A first letter's screenful of rows at rest, its picture kept to compare their drawing with the fields'.
    await search.fill('f');
    await expect.poll(() => results.locator('[data-row] [data-plain]').count()).toBeGreaterThan(10);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await page.screenshot({ path: `${SHOTS}/parameters-search-letter.png` });
    await search.fill('quoteBottomMargin');
    const found = results.locator('[data-row=quoteBottomMargin]');
    await expect.poll(() => found.count()).toBe(2);
    expect(await results.locator('[data-row]').count()).toBe(2);
    // At rest a found row is its label and value as text, a text box named by the label, no field yet.
    const plain = found.locator('[data-plain] [role=textbox]');
    expect(await plain.allTextContents()).toEqual(['8', '8']);
    expect(await found.locator('input').count()).toBe(0);
    const label = await content.locator('[data-row=quoteBottomMargin] label').first().textContent();
    expect(await plain.first().getAttribute('aria-label')).toBe(label);
    // Its label sits where the field's does: the same offsets from the box, the same size (the
    // columns of the found rows are not the page's, so the boxes' widths differ).
    const labelOffsets = (row: ReturnType<Page['locator']>, labelSelector: string, boxSelector: string) =>
      row.evaluate(
        (r, [l, b]) => {
          const box = r.querySelector(b)!.getBoundingClientRect();
          const tag = [...r.querySelectorAll(l)].find((e) => e.textContent !== '' && e.children.length === 0)!.getBoundingClientRect();
          return [tag.left - box.left, tag.top - box.top, tag.width, tag.height, box.height];
        },
        [labelSelector, boxSelector] as const,
      );
    const fieldRow = content.locator('[data-row=quoteBottomMargin]').first();
    expect(await labelOffsets(found.first(), '[data-plain] span', '.input')).toEqual(await labelOffsets(fieldRow, 'label', '.input'));
    // The tree shows only the sections the search found something in, and all of them again once cleared.
    const treeShown = () => page.locator('[data-testid=parameter-tree] [data-section]:visible').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-section')).sort());
    const foundSections = await results.locator('[data-result-subsection]').evaluateAll((nodes) => [...new Set(nodes.map((n) => n.getAttribute('data-result-subsection')!.split('/')[0]!))].sort());
    expect(foundSections.length).toBeGreaterThan(0);
    await expect.poll(treeShown).toEqual(foundSections);
    // And its counts are this text's, not the first letter's: the two rows found, across the sections shown.
    const treeCounts = () => page.locator('[data-testid=parameter-tree] [data-section]:visible > button .badge').allTextContents();
    await expect.poll(async () => (await treeCounts()).reduce((sum, n) => sum + Number(n), 0)).toBe(2);
    await page.screenshot({ path: `${SHOTS}/parameters-search.png` });
    // A click makes the row's field, with the focus in it.
    await plain.first().click();
    const field = found.first().locator('input');
    await expect.poll(() => field.evaluate((e) => e === document.activeElement)).toBe(true);
    await field.fill('9');
    // Tab leaves it (written) for the next row, whose field is made with its text selected.
    await field.press('Tab');
    const next = found.nth(1).locator('input');
    await expect.poll(() => next.evaluate((e) => e === document.activeElement && (e as HTMLInputElement).selectionEnd === 1)).toBe(true);
    expect(await next.inputValue()).toBe('9');
    expect(await valueOf('quoteBottomMargin')).toBe('9');
    // Escape gives the row back as text, the focus on it; a typed digit makes its field again and replaces its text.
    await next.press('Escape');
    await expect.poll(() => found.nth(1).locator('input').count()).toBe(0);
    expect(await found.nth(1).locator('[role=textbox]').evaluate((e) => e === document.activeElement)).toBe(true);
    await page.keyboard.type('7');
    await page.keyboard.press('Enter');
    await expect.poll(() => valueOf('quoteBottomMargin')).toBe('7');
    await expect.poll(() => field.inputValue()).toBe('7');
    // The save bar takes edits made there: Revert restores the saved value, Save sends the edit.
    await page.getByRole('button', { name: 'Annuler les modifications' }).click();
    await expect.poll(() => valueOf('quoteBottomMargin')).toBe('8');
    await expect.poll(() => found.locator('input').evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value))).toEqual(['8', '8']);
    await workspace.clearRequestLog();
    await field.fill('9');
    await field.press('Enter');
    const save = page.getByRole('button', { name: 'Sauvegarder' });
    await expect.poll(() => save.isEnabled()).toBe(true);
    await save.click();
    await expect.poll(() => saveOver(save)).toBe(true);
    const sent = (await writes()).filter((r) => r.path.toLowerCase().startsWith('/api/parameter'));
    expect(sent.length).toBeGreaterThanOrEqual(1);
    expect(await changed('quoteBottomMargin')).toBe(false);
    expect(await valueOf('quoteBottomMargin')).toBe('9');
    // One click on a found check box ticks it, one on a select opens its list.
    await search.fill('stock');
    const box = results.locator('[data-row=stock] [role=checkbox]');
    expect(await box.getAttribute('aria-checked')).toBe('false');
    await box.click();
    await expect.poll(() => valueOf('stock')).toBe('true');
    expect(await results.locator('[data-row=stock] input[type=checkbox]').isChecked()).toBe(true);
    await search.fill('workOrderFormat');
    await results.locator('[data-row=workOrderFormat] [role=combobox]').click();
    await page.locator('[data-combobox-list]').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('[data-combobox-list]').waitFor({ state: 'detached' });
    // A key that brings a screenful of new rows draws its top half first, then the rest: once
    // settled, the found rows fill the area, typed from empty as deleted back.
    const filled = () =>
      results.evaluate((area) => {
        const items = [...area.querySelectorAll('[data-index]')];
        return items.length > 0 && items.at(-1)!.getBoundingClientRect().bottom >= area.getBoundingClientRect().bottom;
      });
    for (const text of ['', 'f', 'fa', 'f']) {
      await search.fill(text);
      if (text !== '') await expect.poll(filled).toBe(true);
    }
    // A new search text shows its rows from their top, each time, however far the last were scrolled.
    const scrollTop = () => results.evaluate((area) => area.scrollTop);
    for (const text of ['fa', 'f']) {
      await results.evaluate((area) => new Promise((scrolled) => {
        area.addEventListener('scroll', scrolled, { once: true });
        area.scrollTo({ top: 600 });
      }));
      expect(await scrollTop()).toBeGreaterThan(0);
      // Scrolled, the rows below come in sight too (a text drawn whole is drawn whole again).
      await expect.poll(filled).toBe(true);
      await search.fill(text);
      await expect.poll(scrollTop).toBe(0);
      await expect.poll(filled).toBe(true);
    }
    // Cleared and typed again, the same text's rows show from their top too.
    await results.evaluate((area) => new Promise((scrolled) => {
      area.addEventListener('scroll', scrolled, { once: true });
      area.scrollTo({ top: 600 });
    }));
    await search.fill('');
    await search.fill('f');
    await expect.poll(scrollTop).toBe(0);
    await expect.poll(filled).toBe(true);
    await search.fill('zzz-rien');
    await results.getByText('Aucun paramètre trouvé').waitFor();
    await search.fill('');
    // Cleared, the results stay mounted, hidden and without a row.
    await results.waitFor({ state: 'hidden' });
    expect(await results.locator('[data-row]').count()).toBe(0);
    await expect.poll(async () => (await treeShown()).length).toBe(10);
    expect(await content.evaluate((c) => c.scrollTop)).toBe(top);
    expect(await content.locator('[data-row=quoteBottomMargin] input').first().inputValue()).toBe('9');
    // The page's own view as it shows again, nothing of the hidden results over it.
    await page.screenshot({ path: `${SHOTS}/parameters-search-cleared.png` });
  });
  it('saves a setting of the demo, read back after a reload', async () => {
    // Every setting of the demo has its record, holding its default: the row is editable.
    await tree('planning').click();
    const saturday = page.locator('[data-row=saturdayAppointment] input[type=checkbox]');
    await saturday.waitFor();
    expect(await saturday.getAttribute('aria-readonly')).not.toBe('true');
    expect(await saturday.isChecked()).toBe(false);
    await saturday.check();
    const save = page.getByRole('button', { name: 'Sauvegarder' });
    await expect.poll(() => save.isEnabled()).toBe(true);
    await save.click();
    await expect.poll(() => saveOver(save)).toBe(true);
    await page.reload();
    await page.waitForFunction(() => (globalThis as W).screens?.sessionReady?.() === true, undefined, { timeout: 120_000 });
    await page.evaluate(() => (globalThis as W).screens.openTabById('parameters'));
    await page.getByTestId('parameter-page').waitFor({ timeout: 60_000 });
    await tree('planning').click();
    await expect.poll(() => page.locator('[data-row=saturdayAppointment] input[type=checkbox]').isChecked(), { timeout: 30_000 }).toBe(true);
    await page.screenshot({ path: `${SHOTS}/parameters-saved-after-reload.png` });
  }, 240_000);
});

describe('a user who is not an administrator', () => {
  it('sees the parameters read only, and the server refuses a parameter save and a tool', async () => {
    const clerk = await openScreensWorkspace();
    try {
      const [record] = await adopt(clerk, [{ Name: 'stock', Value: 'false', Type: 'bit', Length: 1 }]);
      await clerk.page.evaluate(() => (globalThis as W).screens.openTabById('parameters'));
      await clerk.page.getByTestId('parameter-page').waitFor({ timeout: 60_000 });
      await clerk.page.locator('[data-testid=parameter-tree] [data-section=articles] > button').click();
      // Shown as it is, the reason said once, nothing to change nor to save.
      await clerk.page.getByTestId('parameter-refusal').waitFor();
      await clerk.page.locator('[data-row=stock] [aria-readonly=true]').first().waitFor();
      await clerk.page.locator('[data-row=stock]').first().click();
      expect(await clerk.page.evaluate((id) => (globalThis as W).screens.isChanged('parameter', id), record!.Id)).toBe(false);
      expect(await clerk.page.getByRole('button', { name: 'Sauvegarder' }).isDisabled()).toBe(true);
      // The server refuses both all the same.
      const [patch, tool] = await clerk.page.evaluate(
        async ([root, id]) => {
          const token = JSON.parse(localStorage.getItem('vorlane_auth')!).token as string;
          const headers = { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' };
          const saved = await fetch(`${root}parameter`, { method: 'PATCH', headers, body: JSON.stringify([{ Id: id, Value: 'true' }]) });
          const ran = await fetch(`${root}tools/phone-book/rebuild`, { method: 'POST', headers: { Authorization: headers.Authorization } });
          return [saved.status, ran.status];
        },
        [clerk.servers.businessRoot, String(record!.Id)] as const,
      );
      expect([patch, tool]).toEqual([403, 403]);
    } finally {
      await clerk.close();
    }
  }, 240_000);
});
