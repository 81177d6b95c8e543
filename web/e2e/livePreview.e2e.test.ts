// The live preview in Debian's Chromium against the devserver's demo company: the quotation
// sheet's preview button, one preview tab for every target, the report chooser of a list, the
// zoom, the browser's print through a hidden frame, the empty states, the client account over
// the demo's clients, and the reports' loads as the devserver sees them.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { type LivePreviewWindow as W, withLivePreviewWorkspace } from './support/livePreviewWorkspace';
import type { ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-reports';

let workspace: ScreensWorkspace;
let page: Page;
withLivePreviewWorkspace((opened) => {
  workspace = opened;
  page = opened.page;
});

const previewTabs = () => page.evaluate(() => (globalThis as W).screens.tabs().filter((t) => t.id === 'live-preview'));
const activeTab = () => page.evaluate(() => (globalThis as W).screens.activeTabId());
const preview = () => page.getByTestId('live-preview');
const templateIds = () => page.locator('[data-testid=template-list] [data-template-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-template-id')));
const firstIds = (endpoint: string, count: number) => page.evaluate(([e, c]) => (globalThis as W).livePreview.firstIds(e as string, c as number), [endpoint, count] as const);

describe('the live preview', () => {
  it('has nothing to show before a target is set', async () => {
    await page.evaluate(() => {
      (globalThis as W).livePreview.clearTarget();
      (globalThis as W).livePreview.openReport('x', 'client', [], 'Aperçu live');
      (globalThis as W).livePreview.clearTarget();
    });
    await page.getByText('Aucun document connecté').waitFor();
    await page.getByTestId('live-preview-empty').waitFor();
    await page.screenshot({ path: `${SHOTS}/no-target.png` });
  });

  it('opens from a quotation sheet, and a second preview keeps one tab, retitled, its parameters reset', async () => {
    const [first, second] = await firstIds('quotation', 2);
    expect(second).toBeTruthy();
    await page.evaluate((id) => (globalThis as W).screens.openSheet('quotation', id!), first);
    const sheet = page.locator(`[data-entity-sheet="quotation-${first}"]`);
    await sheet.locator('[data-sheet-action=preview] button:not([disabled])').click();
    await preview().waitFor();
    expect(await previewTabs()).toHaveLength(1);
    expect(await activeTab()).toBe('live-preview');
    const firstTitle = (await previewTabs())[0]!.title;
    expect(firstTitle).toMatch(/^Aperçu — Devis N°/);
    const ids = await templateIds();
    // The document meant for the client first, and shown; the internal margin analysis listed once.
    expect(ids.slice(0, 3)).toEqual(['quotation', 'quotation-analysis', 'quotation-dgd']);
    expect(ids.slice(3)).toEqual(['customer-order-list', 'customer-order-tracking', 'quotation-invoiced-margins', 'quotation-list', 'quotation-payer-returns', 'quotation-tracking']);
    await page.locator('[data-template-id=quotation][aria-current=true]').waitFor();
    await page.getByText('Connecté à').waitFor();
    await page.locator('[data-template-id=quotation-analysis]').click();
    await page.getByRole('tab', { name: 'Paramètres' }).click();
    const includeTime = page.getByLabel('Inclure le temps total');
    await expect.poll(() => includeTime.isChecked()).toBe(true);
    await includeTime.uncheck();
    await expect.poll(() => includeTime.isChecked()).toBe(false);
    await page.screenshot({ path: `${SHOTS}/quotation-parameters.png` });

    await page.evaluate((id) => (globalThis as W).screens.openSheet('quotation', id!), second);
    await page.locator(`[data-entity-sheet="quotation-${second}"] [data-sheet-action=preview] button:not([disabled])`).click();
    await preview().waitFor();
    expect(await previewTabs()).toHaveLength(1);
    expect(await activeTab()).toBe('live-preview');
    const secondTitle = (await previewTabs())[0]!.title;
    expect(secondTitle).not.toBe(firstTitle);
    expect(secondTitle).toMatch(/^Aperçu — Devis N°/);
    await page.getByRole('tab', { name: 'Template' }).click();
    expect(await templateIds()).toEqual(ids);
    await page.locator('[data-template-id=quotation][aria-current=true]').waitFor();
    await page.locator('[data-template-id=quotation-analysis]').click();
    await page.getByRole('tab', { name: 'Paramètres' }).click();
    await expect.poll(() => page.getByLabel('Inclure le temps total').isChecked()).toBe(true);
    await page.getByRole('tab', { name: 'Template' }).click();
  });

  it('titles a report with its selection count, and zooms between 50 % and 150 %', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('appointments'));
    const list = page.locator('[data-testid="generic-list-page"][data-endpoint="appointment"]');
    await list.locator('td[data-item-id]').first().waitFor();
    const rows = await list.evaluate((el) => [...new Set([...el.querySelectorAll('td[data-item-id]')].map((td) => td.getAttribute('data-item-id')!))]);
    expect(rows.length).toBeGreaterThanOrEqual(12);
    await list.locator(`td[data-item-id="${rows[0]}"]`).first().click();
    for (const id of rows.slice(1, 12)) await list.locator(`td[data-item-id="${id}"]`).first().click({ modifiers: ['Control'] });
    await page.screenshot({ path: `${SHOTS}/appointments-selected.png` });
    await list.locator('[data-action-id=preview] button').first().click();
    const chooser = page.getByTestId('selection-print-chooser');
    await chooser.getByText('12 éléments sélectionnés', { exact: false }).waitFor();
    await page.screenshot({ path: `${SHOTS}/after-preview-click.png` });
    await page.screenshot({ path: `${SHOTS}/chooser.png` });
    await chooser.getByRole('button', { name: 'Liste des rendez-vous' }).click();
    await page.getByText('12 éléments sélectionnés').waitFor();
    expect(await page.evaluate(() => (globalThis as W).livePreview.target())).toEqual({ kind: 'report', templateId: 'appointment-list', entityType: 'appointment', entityIds: rows.slice(0, 12) });
    expect((await previewTabs())[0]!.title).toBe('Aperçu — Liste des rendez-vous');
    const twelve = rows.slice(0, 12);
    await page.evaluate((ids) => (globalThis as W).livePreview.openReport('appointment-list', 'appointment', ids.slice(0, 1), 'Aperçu — Liste des rendez-vous'), twelve);
    await page.getByText('1 élément sélectionné').waitFor();
    const zoomOut = page.locator('[data-sheet-action=zoomOut] button');
    const zoomIn = page.locator('[data-sheet-action=zoomIn] button');
    for (let i = 0; i < 10; i++) if (await zoomOut.isEnabled()) await zoomOut.click();
    await page.getByRole('button', { name: 'Revenir à 100 %' }).getByText('50 %').waitFor();
    expect(await zoomOut.isDisabled()).toBe(true);
    for (let i = 0; i < 12; i++) if (await zoomIn.isEnabled()) await zoomIn.click();
    await page.getByRole('button', { name: 'Revenir à 100 %' }).getByText('150 %').waitFor();
    expect(await zoomIn.isDisabled()).toBe(true);
    await page.getByRole('button', { name: 'Revenir à 100 %' }).click();
    await page.getByRole('button', { name: 'Revenir à 100 %' }).getByText('100 %').waitFor();
  });

  it('shows the first report for an unknown one, and a collective report opens on its own', async () => {
    const ids = await firstIds('client', 3);
    await page.evaluate((i) => (globalThis as W).livePreview.openReport('no-such-report', 'client', i, 'Aperçu — ?'), ids);
    await page.locator('[data-template-id=client-account][aria-current=true]').waitFor();
    // Every report of the catalogue has a builder now: a collective one opens on its own.
    const collective = await firstIds('collectiveContract', 2);
    await page.evaluate((i) => (globalThis as W).livePreview.openReport('collective-lodging-tracking', 'collectiveContract', i, 'Aperçu — Suivi logements'), collective);
    await page.locator('.preview-pages-wrapper .report-header .subtitle').getByText(/^\d+ logements$/).waitFor();
  });

  it('prints the client account of the demo clients through a hidden frame in a browser', async () => {
    const ids = await firstIds('client', 8);
    await page.evaluate((i) => (globalThis as W).livePreview.openReport('client-account', 'client', i, 'Aperçu — Compte client'), ids);
    await page.locator('.preview-page .report-header').first().waitFor();
    await page.locator('.preview-pages-wrapper .report-header .subtitle').getByText(/^Arrêté au \d\d\/\d\d\/\d{4}, 8 clients$/).waitFor();
    expect(await page.locator('.preview-page tr.report-group-total').count()).toBeGreaterThan(0);
    // A browser has no printing tab (the preview's own sidebar: a sheet opened before, such as the
    // quotation's with its made-ahead lines drawer, has tabs of its own).
    expect(await preview().locator('[data-sidebar-tab]').evaluateAll((els) => els.map((e) => e.getAttribute('data-sidebar-tab')))).toEqual(['template', 'parameters']);
    await page.screenshot({ path: `${SHOTS}/client-account.png` });
    const printed = await page.evaluate(async () => {
      const seen: string[] = [];
      const observer = new MutationObserver((records) => {
        for (const r of records)
          for (const node of r.addedNodes)
            if (node instanceof HTMLIFrameElement)
              Object.defineProperty(node.contentWindow!, 'print', { value: () => seen.push(node.contentDocument!.body.innerText) });
      });
      observer.observe(document.body, { childList: true });
      (document.querySelector('[data-sheet-action=print] button') as HTMLButtonElement).click();
      for (let i = 0; i < 100 && seen.length === 0; i++) await new Promise((r) => setTimeout(r, 100));
      observer.disconnect();
      await new Promise((r) => setTimeout(r, 1200));
      return { seen, left: document.querySelectorAll('iframe').length };
    });
    expect(printed.seen).toHaveLength(1);
    expect(printed.seen[0]).toContain('Compte client');
    expect(printed.left).toBe(0);
    // A parameter changed rebuilds the report from the caches, without a query.
    await page.getByRole('tab', { name: 'Paramètres' }).click();
    await workspace.clearRequestLog();
    const stop = page.getByLabel("Arrêté au (vide = aujourd'hui)");
    await stop.click();
    await page.keyboard.type('31032026');
    await page.keyboard.press('Enter');
    await page.locator('.preview-pages-wrapper .report-header .subtitle').getByText('Arrêté au 31/03/2026, 8 clients').waitFor();
    expect((await workspace.requestLog()).filter((r) => r.path.endsWith('/fetch') || r.method === 'GET').filter((r) => !r.path.includes('/hubs/'))).toEqual([]);
    await page.getByRole('tab', { name: 'Template' }).click();
    // A double click off any line asks nothing.
    await page.locator('.preview-page').first().dblclick();
    expect(await page.evaluate(() => (globalThis as W).livePreview.lineFocus())).toBeNull();
    expect(await activeTab()).toBe('live-preview');
  });

  it('lists every template read-only in the overview, none of the sketches', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('template-customizer'));
    const cards = page.locator('[data-testid=template-cards] [data-template-card]');
    await cards.first().waitFor();
    expect(await cards.count()).toBe(133);
    expect(await page.locator('[data-template-card^="_"]').count()).toBe(0);
    const installers = page.locator('[data-template-card=installer-list]');
    await installers.getByText('0 paramètre(s) iso Vorlane1').waitFor();
    await installers.getByText('installer', { exact: true }).waitFor();
    await page.locator('[data-template-card=quotation]').getByText('11 paramètre(s) iso Vorlane1').waitFor();
    await page.getByText('Édition non activée').waitFor();
    await page.screenshot({ path: `${SHOTS}/template-customizer.png` });
  });

  it('loads by value in chunks of 200 and children 100 parents at a time, in turn', async () => {
    const fetches = async (endpoint: string) =>
      (await workspace.requestLog()).filter((r) => r.method !== 'DELETE' && r.path.toLowerCase().includes(`/${endpoint.toLowerCase()}/`) && !r.path.includes('/hubs/'));
    const unknown = Array.from({ length: 450 }, (_, i) => `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`);
    await workspace.clearRequestLog();
    await page.evaluate((v) => (globalThis as W).livePreview.loadWhereFieldIn('article', 'Id', v), unknown);
    const byValue = await fetches('article');
    expect(byValue.map((r) => (r.body.match(/"Id"/g) ?? []).length)).toEqual([200, 200, 50]);

    const cached = await page.evaluate(() => (globalThis as W).livePreview.cachedIds('client'));
    expect(cached.length).toBeGreaterThan(0);
    await workspace.clearRequestLog();
    await page.evaluate((v) => (globalThis as W).livePreview.loadWhereFieldIn('client', 'Id', v), cached);
    expect(await fetches('client')).toEqual([]);

    await workspace.clearRequestLog();
    await page.evaluate((v) => (globalThis as W).livePreview.loadChildren('siteClient', 'ClientId', v), unknown.slice(0, 250));
    const children = await fetches('siteClient');
    expect(children.map((r) => (JSON.parse(r.body) as { Filters: { Conditions: { Rule: { ClientId: string } }[] } }).Filters.Conditions[0]!.Rule.ClientId.split(','))).toEqual([
      unknown.slice(0, 100),
      unknown.slice(100, 200),
      unknown.slice(200, 250),
    ]);
    expect(workspace.pageErrors).toEqual([]);
  });
});
