// The quotation sheet in Debian's Chromium against the devserver, on the sales harness page:
// a new quotation's banner and handle, the ten banner actions and their locks, the frozen
// quotation of the customer who freezes printed quotations, and new lines placed at the
// selection. With VORLANE_SCREENS_DIR set, screenshots of the sheet go there. Build the native
// devserver first.
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { salesPiecesCalls, uid } from './support/salesPiecesCalls';
import { type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';
import { modalDialog, withSheetWorkspace } from './support/sheetWorkspace';
import { columnHeader, tableColumnKeys } from './support/tableColumns';

type Rec = Record<string, unknown>;
type Pieces = {
  lines(quotationId: string): Rec[];
  fetch(endpoint: string, pageSize: number): Promise<Rec[]>;
  load(endpoint: string, ids: string[]): Promise<unknown>;
  setParameter(key: string, value: unknown, type?: string): void;
  listToolbar(records: Rec[]): [string, string, boolean][];
  cache(endpoint: string, record: Rec): boolean;
  openPicker(props: Rec): void;
  pickerEvents: unknown[][];
  requestFocus(entityType: string, entityId: string, lineId: string): void;
  config(key: string): unknown;
  setConfig(key: string, value: unknown): void;
};
type Screens = ScreensWindow['screens'] & { createLocal(endpoint: string, values: Rec): string; setLanguage(language: string): Promise<unknown> };
type W = typeof globalThis & { salesPieces: Pieces; screens: Screens };

const shots = process.env.VORLANE_SCREENS_DIR;
let workspace: ScreensWorkspace;
let page: Page;
let model: Rec;

withSheetWorkspace({ harness: 'salesPieces' }, modalDialog, async (opened) => {
  workspace = opened;
  page = opened.page;
  model = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('quotation', 5))).find((q) => q.SiteClientId)!;
});

const { update, setParameter } = salesPiecesCalls(() => page);

/** A saved quotation of the demo client-at-site, loaded in the page. */
async function savedQuotation(values: Rec = {}): Promise<string> {
  const id = await workspace.create('quotation', { SiteClientId: model.SiteClientId, AgencyId: model.AgencyId, QuotationNumber: `D${uid()}`, Date: '2026-01-15T00:00:00', ...values });
  await page.evaluate((i) => (globalThis as W).salesPieces.load('quotation', [i]), id);
  return id;
}
async function openSheet(id: string): Promise<Locator> {
  await page.evaluate((i) => (globalThis as W).screens.openSheet('quotation', i), id);
  const sheet = page.locator(`[data-entity-sheet="quotation-${id}"]`);
  await sheet.waitFor();
  return sheet;
}
/** The banner's actions (the banner's own, not the copy the drawer's handle holds while open). */
const bannerActions = (sheet: Locator) => sheet.locator('[data-sheet-actions]').first();
async function actionStates(sheet: Locator): Promise<[string, boolean, string][]> {
  const slots = bannerActions(sheet).locator('[data-sheet-action]');
  await slots.first().waitFor();
  const all = await slots.evaluateAll((els) =>
    els.map((el) => [el.getAttribute('data-sheet-action')!, el.querySelector('button')!.disabled, el.getAttribute('title') ?? ''] as [string, boolean, string]),
  );
  // The sheet's own commands, not the standard actions after them.
  return all.filter(([name]) => ORDER.includes(name));
}

const ORDER = [
  'sendByEmail', 'createPaymentReceipt', 'createAdvanceInvoice', 'createAppointment', 'duplicate',
  'generatePurchases', 'createFinalInvoice', 'setWorkCompletion', 'createDeliveryNote', 'createConstructionSite',
];
const NOT_COMPLETED = "Cochez « Terminé » d'abord";
const NOT_ORDERED = "Cochez « Commande client » d'abord";
const NOT_SAVED = "Enregistrez d'abord le devis";
const FROZEN = "Devis imprimé ou envoyé par mail : il n'est plus modifiable";

describe('the quotation list toolbar', () => {
  it('enables the ten actions for exactly one row, "Créer RDV" only for a quotation with an id, none for zero or two', async () => {
    const saved = { Id: 'q-1', QuotationNumber: 'D-1' };
    const cases: [string, Rec[], string[]][] = [
      ['no row', [], ORDER],
      ['two rows', [saved, { Id: 'q-2' }], ORDER],
      ['one saved row', [saved], []],
      ['one row without id', [{ QuotationNumber: 'D-2' }], ['createAppointment']],
    ];
    for (const [name, records, disabled] of cases) {
      const toolbar = await page.evaluate((r) => (globalThis as W).salesPieces.listToolbar(r), records);
      expect(toolbar.map(([id]) => id), name).toEqual(ORDER);
      expect(toolbar.filter(([, , off]) => off).map(([id]) => id), name).toEqual(disabled);
    }
    const texts = (await page.evaluate(() => (globalThis as W).salesPieces.listToolbar([]))).map(([, tooltip]) => tooltip);
    expect(texts).toEqual([
      'Envoyer par email', 'Acompte', "Facture d'acompte", 'Créer RDV', 'Dupliquer', 'Générer achats', 'Facturer', 'Fin des travaux', 'Livrer', 'Générer chantier',
    ]);
  });
});

describe('the banner', () => {
  it('a new quotation shows "Nouveau devis", "Type non défini" and 0,00 € four times; numbered D-1 it reads "Devis N°D-1"', async () => {
    const id = await page.evaluate((m) => (globalThis as W).screens.createLocal('quotation', { SiteClientId: m.SiteClientId, AgencyId: m.AgencyId }), model);
    const sheet = await openSheet(id);
    await expect.poll(() => sheet.locator('[data-sheet-title]').first().textContent()).toContain('Nouveau devis');
    const handle = sheet.locator('[data-quotation-drawer-handle]');
    expect(await handle.locator('[data-handle-name]').textContent()).toBe('Nouveau devis');
    expect(await handle.locator('[data-handle-sale-type]').textContent()).toBe('Type non défini');
    const totals = await handle.locator('[data-handle-total] span.font-bold').allTextContents();
    expect(totals.map((t) => t.replace(/\s/g, ' '))).toEqual(['0,00 €', '0,00 €', '0,00 €', '0,00 €']);
    // Never saved: "Dupliquer" waits for the first save.
    const duplicate = (await actionStates(sheet)).find(([name]) => name === 'duplicate')!;
    expect(duplicate.slice(1)).toEqual([true, NOT_SAVED]);
    await update('quotation', id, { QuotationNumber: 'D-1' });
    await expect.poll(() => sheet.locator('[data-sheet-title]').first().textContent()).toContain('Devis N°D-1');
    // Without a name, the numbered quotation's handle reads its number, no longer "Nouveau devis".
    expect(await handle.locator('[data-handle-name]').textContent()).toBe('D-1');
  });

  it('the ten actions in their order, each held by its lock until its box is ticked', async () => {
    const id = await savedQuotation({ Completed: false, CustomerOrder: false });
    const sheet = await openSheet(id);
    const cases: [Rec, Record<string, string>][] = [
      [
        { Completed: false, CustomerOrder: false },
        {
          sendByEmail: NOT_COMPLETED, createConstructionSite: NOT_COMPLETED,
          createPaymentReceipt: NOT_ORDERED, createAdvanceInvoice: NOT_ORDERED, createFinalInvoice: NOT_ORDERED, createDeliveryNote: NOT_ORDERED,
        },
      ],
      [{ Completed: true, CustomerOrder: false }, { createPaymentReceipt: NOT_ORDERED, createAdvanceInvoice: NOT_ORDERED, createFinalInvoice: NOT_ORDERED, createDeliveryNote: NOT_ORDERED }],
      [{ Completed: true, CustomerOrder: true }, {}],
    ];
    for (const [values, locked] of cases) {
      await update('quotation', id, values);
      await expect
        .poll(async () => (await actionStates(sheet)).filter(([, disabled]) => disabled).map(([name, , title]) => [name, title]))
        .toEqual(ORDER.filter((name) => locked[name]).map((name) => [name, locked[name]]));
      expect((await actionStates(sheet)).map(([name]) => name)).toEqual(ORDER);
    }
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-banner.png') });
  });

  it('with withReservations the banner says "Générer achats et réservations", the list still "Générer achats"', async () => {
    const id = await savedQuotation();
    const sheet = await openSheet(id);
    const purchases = bannerActions(sheet).locator('[data-sheet-action="generatePurchases"] button');
    await expect.poll(() => purchases.getAttribute('aria-label')).toBe('Générer achats');
    await setParameter('withReservations', 'true', 'boolean');
    await expect.poll(() => purchases.getAttribute('aria-label')).toBe('Générer achats et réservations');
    const list = await page.evaluate(() => (globalThis as W).salesPieces.listToolbar([]));
    expect(list.find(([a]) => a === 'generatePurchases')!.slice(0, 2)).toEqual(['generatePurchases', 'Générer achats']);
    await setParameter('withReservations', 'false', 'boolean');
  });

  it('a printed quotation of the customer "TRELM47" is read-only: fields, save, and the line tools with the reason', async () => {
    const id = await savedQuotation();
    await setParameter('specific', 'TRELM47', 'string');
    try {
      await update('quotation', id, { Printed: true });
      const sheet = await openSheet(id);
      await expect.poll(() => sheet.getAttribute('data-read-only')).toBe('true');
      await sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]').click();
      const tools = sheet.locator('[data-quotation-lines-drawer]');
      // The line tab takes half the width; folded, the table's toolbar has room for every tool.
      await tools.locator('[data-sidebar="expanded"] button[title="Réduire"]').click();
      await tools.locator('[data-action-id="addCommentLine"]').waitFor();
      for (const tool of ['addContractLines', 'addDeviceParc', 'addSubtotalLine', 'addCommentLine']) {
        const slot = tools.locator(`[data-action-id="${tool}"]`);
        expect(await slot.locator('button').isDisabled(), tool).toBe(true);
        expect(await slot.locator('[title]').first().getAttribute('title'), tool).toBe(FROZEN);
      }
      expect(await sheet.locator('[data-field="Recipient"] input').first().evaluate((el: HTMLInputElement) => el.readOnly || el.disabled)).toBe(true);
    } finally {
      await setParameter('specific', '', 'string');
    }
  });
});

describe('new lines at the selection', () => {
  it('with a composite\'s child selected, the sub-total and an article from the library land right after it, the article priced by the article', async () => {
    const q = await savedQuotation();
    // A demo article of type "P" with a sale price of its own.
    const demo = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('article', 50))).find(
      (a) => a.Type === 'P' && typeof a.Reference === 'string' && a.Reference !== '' && typeof a.SaleUnitPrice === 'number' && a.SaleUnitPrice > 0,
    )!;
    const reference = String(demo.Reference);
    const base = { QuotationId: q, Quantity: 1, Discount: 0, NoTotal: false, SubTotal: false };
    // Made in the page (a composite line is saved with its article, which the demo lacks).
    const local = (values: Rec) => page.evaluate((v) => (globalThis as W).screens.createLocal('quotationLine', v), values);
    const composite = await local( { ...base, Type: 'O', Label: 'Kit chaufferie', Position: 'a0', Level: 0, ParentId: null });
    const child = await local({ ...base, Type: 'C', Label: 'Vanne', Position: 'a0', Level: 1, ParentId: composite });
    const next = await local({ ...base, Type: 'C', Label: 'Purgeur', Position: 'a1', Level: 1, ParentId: composite });
    const sheet = await openSheet(q);
    await sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]').click();
    const drawer = sheet.locator('[data-quotation-lines-drawer]');
    const rowOf = (id: string) => drawer.locator(`td[data-item-id="${id}"]`).first();
    await drawer.locator(`tr[data-row-id="${composite}"] [data-expander=collapsed]`).click();
    await rowOf(child).waitFor();
    const lines = () => page.evaluate((i) => (globalThis as W).salesPieces.lines(i), q);
    const added = async (before: Rec[]) => {
      await expect.poll(async () => (await lines()).length).toBe(before.length + 1);
      return (await lines()).find((l) => !before.some((b) => b.Id === l.Id))!;
    };

    await rowOf(child).click();
    let before = await lines();
    await drawer.locator('[data-action-id="addSubtotalLine"] button').click();
    const subTotal = await added(before);
    expect(subTotal).toMatchObject({ Type: 'C', SubTotal: true, NoTotal: true, Label: 'Sous-total', ParentId: composite, Level: 1 });
    expect(String(subTotal.Position) > 'a0' && String(subTotal.Position) < 'a1').toBe(true);

    await rowOf(child).click();
    before = await lines();
    const library = drawer.locator('[data-library="article"]');
    await library.locator('[data-library-search]').fill(reference);
    const card = library.locator('[data-library-card]').filter({ hasText: reference });
    await card.locator('[data-card-add]').click();
    const article = await added(before);
    expect(article).toMatchObject({ ArticleId: demo.Id, ParentId: composite, Level: 1, Label: demo.Label, SalePrice: demo.SaleUnitPrice });
    expect(String(article.Position) > 'a0' && String(article.Position) < String(subTotal.Position)).toBe(true);
    // The siblings keep their order keys.
    expect((await lines()).filter((l) => l.Id === child || l.Id === next).map((l) => l.Position)).toEqual(['a0', 'a1']);
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-sheet-drawer-library.png') });
  });
});

describe('the line table', () => {
  const DEFAULT_VIEW = ['Position', 'ArticleId', 'Label', 'ToOrder', 'PurchasePrice', 'OverheadCost', 'CostPrice', 'MarginRate', 'SalePrice', 'Discount', 'NetPrice', 'Quantity', 'Amount', 'AnalyticId'];
  const setConfig = (key: string, value: unknown) => page.evaluate(([k, v]) => (globalThis as W).salesPieces.setConfig(k as string, v), [key, value] as const);

  it('shows the catalogue\'s default view with the tree\'s numbers, and each cell under the line locks and the frozen quotation', async () => {
    const q = await savedQuotation();
    const local = (values: Rec) => page.evaluate((v) => (globalThis as W).screens.createLocal('quotationLine', v), values);
    const base = { QuotationId: q, Quantity: 1, Discount: 0, NoTotal: false, SubTotal: false, ParentId: null, Level: 0 };
    const composite = await local({ ...base, Type: 'O', Label: 'Kit chaufferie', Position: 'a0' });
    const child = await local({ ...base, Type: 'P', Label: 'Vanne', Position: 'a0', ParentId: composite, Level: 1 });
    const comment = await local({ ...base, Type: 'C', Label: 'Note', Position: 'a1' });
    const plain = await local({ ...base, Type: 'P', Label: 'Purgeur', Position: 'a2', SalePrice: 12 });
    const subTotal = await local({ ...base, Type: 'C', Label: 'Sous-total', Position: 'a3', SubTotal: true, NoTotal: true });
    // Locks drawn on the cells.
    await setConfig('tableShowLocksMode', 'forceOn');
    try {
      const sheet = await openSheet(q);
      await sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]').click();
      const drawer = sheet.locator('[data-quotation-lines-drawer]');
      await drawer.locator(`tr[data-row-id="${composite}"] [data-expander=collapsed]`).click();
      const cell = (id: string, field: string) => drawer.locator(`td[data-item-id="${id}"][data-field="${field}"]`).first();
      await cell(child, 'Label').waitFor();
      expect(await tableColumnKeys(drawer)).toEqual(DEFAULT_VIEW);
      const numbers: [string, string][] = [[composite, '1'], [child, '1.1'], [plain, '3']];
      for (const [id, number] of numbers) expect(await cell(id, 'Position').locator('[data-line-number]').getAttribute('data-line-number'), id).toBe(number);
      // [line, field, read-only]: a composite's prices come from its members, a member's discount
      // from its composite, a comment has no price, a priced line's amount and net price are
      // computed, a sub-total's amount is the sum it shows.
      const cases: [string, string, string, boolean][] = [
        ['composite', composite, 'SalePrice', true],
        ['member', child, 'SalePrice', false],
        ['member', child, 'Discount', true],
        ['comment', comment, 'Quantity', true],
        ['comment', comment, 'ToOrder', true],
        ['comment', comment, 'Amount', false],
        ['priced line', plain, 'Quantity', false],
        ['priced line', plain, 'NetPrice', true],
        ['priced line', plain, 'Amount', true],
        ['sub-total', subTotal, 'Amount', true],
      ];
      // Only the columns in sight are drawn: the column is brought into view first.
      const readOnly = async (id: string, field: string) => {
        await columnHeader(drawer, field);
        return (await cell(id, field).getAttribute('data-readonly')) === 'true';
      };
      for (const [name, id, field, locked] of cases) expect(await readOnly(id, field), `${name} ${field}`).toBe(locked);
      // A typed value goes nowhere on a locked cell.
      await columnHeader(drawer, 'Quantity');
      await cell(comment, 'Quantity').click();
      await page.keyboard.type('7');
      await page.keyboard.press('Enter');
      expect((await page.evaluate((i) => (globalThis as W).salesPieces.lines(i), q)).find((l) => l.Id === comment)!.Quantity).toBe(1);
      if (shots) {
        await page.screenshot({ path: path.join(shots, 'quotation-line-table-locks.png') });
        // The same table in the two other languages.
        for (const language of ['en', 'es']) {
          await page.evaluate((l) => (globalThis as W).screens.setLanguage(l), language);
          await page.waitForTimeout(500);
          await page.screenshot({ path: path.join(shots, `quotation-line-table-${language}.png`) });
        }
        await page.evaluate(() => (globalThis as W).screens.setLanguage('fr'));
      }

      // Frozen (printed under "TRELM47"), every cell is read-only.
      await setParameter('specific', 'TRELM47', 'string');
      try {
        await update('quotation', q, { Printed: true });
        await expect.poll(() => readOnly(plain, 'Quantity')).toBe(true);
        expect(await readOnly(child, 'SalePrice')).toBe(true);
      } finally {
        await update('quotation', q, { Printed: false });
        await setParameter('specific', '', 'string');
      }
    } finally {
      await setConfig('tableShowLocksMode', 'fromView');
    }
  });

  it('takes a saved view of the line catalogue from the configuration, with its coloured-rows option', async () => {
    const q = await savedQuotation();
    const sheet = await openSheet(q);
    await sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]').click();
    const drawer = sheet.locator('[data-quotation-lines-drawer]');
    await drawer.locator('button[title="Configurer les colonnes"]').click();
    const modal = page.locator('[data-testid=table-config-modal]');
    await modal.waitFor();
    const views = modal.locator('[data-tab="views"]');
    await views.getByRole('button', { name: 'Nouvelle vue' }).click();
    expect(await views.getByText('Mode coloré').count()).toBeGreaterThan(0);
    await views.locator('[data-item-key="AnalyticId"] button[title="Retirer"]').click();
    await views.locator('[data-item-key="ToOrder"] button[title="Retirer"]').click();
    // Applied under the open configuration, as on the lists.
    await modal.locator('[role=dialog] > div:last-child button', { hasText: 'Appliquer' }).click();
    await expect
      .poll(() => tableColumnKeys(drawer).catch((error: unknown) => String(error)))
      .toEqual(DEFAULT_VIEW.filter((k) => k !== 'AnalyticId' && k !== 'ToOrder'));
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-line-views.png') });
    await modal.locator('button[title="Fermer"]').click();
    await modal.waitFor({ state: 'detached' });
  });

  it('the open drawer keeps its rounded top without clipping what it holds: nothing inside reaches its top corners', async () => {
    const q = await savedQuotation();
    const sheet = await openSheet(q);
    await sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]').click();
    await sheet.locator('[data-sheet-drawer="open"] [data-drawer-content="open"]').waitFor();
    // What a point just inside each top corner, outside the rounding, and one on the rounded
    // edge hit: the first nothing of the drawer, the second the drawer's own border.
    const corners = () =>
      sheet.locator('[data-sheet-drawer="open"]').evaluate((drawer) => {
        const box = drawer.getBoundingClientRect();
        const radius = parseFloat(getComputedStyle(drawer).borderTopLeftRadius);
        const inDrawer = (x: number, y: number) => {
          const hit = document.elementFromPoint(x, y);
          return hit !== null && (hit === drawer || drawer.contains(hit));
        };
        return {
          rounded: radius >= 8,
          outside: [inDrawer(box.left + 1, box.top + 1), inDrawer(box.right - 2, box.top + 1)],
          edge: [inDrawer(box.left + radius, box.top + 1), inDrawer(box.right - radius, box.top + 1)],
        };
      });
    await expect.poll(corners).toEqual({ rounded: true, outside: [false, false], edge: [true, true] });
  });

  it('open over the banner, the drawer keeps the sheet under it from being drawn; closed, the sheet is drawn again with its banner', async () => {
    const q = await savedQuotation();
    const sheet = await openSheet(q);
    const toggle = sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]');
    if ((await sheet.locator('[data-sheet-drawer]').getAttribute('data-sheet-drawer')) === 'open') await toggle.click();
    const body = sheet.locator('.card-body').first();
    const drawn = () => body.evaluate((el) => getComputedStyle(el).contentVisibility);
    await expect.poll(drawn).toBe('visible');
    await toggle.click();
    await sheet.locator('[data-sheet-drawer="open"] [data-drawer-content="open"]').waitFor();
    // Once the slide has ended over the banner: the handle carries the banner's actions, and
    // the banner and form under the drawer are not drawn.
    await expect.poll(drawn).toBe('hidden');
    expect(await sheet.locator('[data-quotation-drawer-handle] [data-sheet-action="duplicate"]').count()).toBe(1);
    await toggle.click();
    // Drawn again from the click on, while the drawer slides down.
    expect(await drawn()).toBe('visible');
    await sheet.locator('[data-sheet-drawer="closed"]').waitFor();
    // The banner's title is what a point on it hits again.
    const title = sheet.locator('[data-sheet-title]').first();
    await expect
      .poll(() => title.evaluate((el) => {
        const box = el.getBoundingClientRect();
        const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return box.width > 0 && hit !== null && (hit === el || el.contains(hit));
      }))
      .toBe(true);
  });

  it('made ahead while the drawer is closed, the rows are out of the tab order and of the accessibility tree; open, Tab reaches them', async () => {
    const q = await savedQuotation();
    const local = (values: Rec) => page.evaluate((v) => (globalThis as W).screens.createLocal('quotationLine', v), values);
    const base = { QuotationId: q, Quantity: 1, Discount: 0, NoTotal: false, SubTotal: false, ParentId: null, Level: 0, Type: 'P' };
    const first = await local({ ...base, Label: 'Circulateur caché', Position: 'a0' });
    await local({ ...base, Label: 'Purgeur caché', Position: 'a1' });
    const sheet = await openSheet(q);
    const toggle = sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]');
    // An open drawer is remembered from the last sheet: closed first.
    if ((await sheet.locator('[data-sheet-drawer]').getAttribute('data-sheet-drawer')) === 'open') await toggle.click();
    const hidden = sheet.locator('[data-drawer-content="hidden"]');
    await hidden.locator(`tr[data-row-id="${first}"]`).waitFor({ state: 'attached' });
    // Where focus stands after each Tab from the handle's toggle, then each Shift+Tab back from
    // where that ended (across the content from its other side): never in the closed content.
    const tabbing = async (presses: number) => {
      await toggle.focus();
      const inContent: boolean[] = [];
      for (const key of ['Tab', 'Shift+Tab']) {
        for (let i = 0; i < presses; i++) {
          await page.keyboard.press(key);
          inContent.push(await page.evaluate(() => (document.activeElement?.closest('[data-drawer-content]') ?? null) !== null));
        }
      }
      return inContent;
    };
    // The browser's own accessibility tree, as a screen reader gets it: the nodes named with
    // the line's label that it does not ignore.
    const cdp = await page.context().newCDPSession(page);
    const read = async () => {
      const { nodes } = (await cdp.send('Accessibility.getFullAXTree')) as { nodes: { ignored: boolean; name?: { value?: unknown } }[] };
      return nodes.filter((n) => !n.ignored && String(n.name?.value ?? '').includes('Circulateur caché')).length;
    };
    expect(await tabbing(25)).not.toContain(true);
    expect(await sheet.locator('[data-sheet-drawer]').getAttribute('data-sheet-drawer')).toBe('closed');
    expect(await read()).toBe(0);
    await toggle.click();
    const shown = sheet.locator('[data-drawer-content="open"]');
    await shown.locator(`tr[data-row-id="${first}"]`).waitFor();
    // Past the slide, at whose end it stops being inert: nothing in it left inert or hidden.
    await expect.poll(() => shown.evaluate((el) => (el as HTMLElement).inert || el.querySelector('[inert]') !== null || el.hasAttribute('aria-hidden'))).toBe(false);
    expect(await tabbing(25)).toContain(true);
    expect(await read()).toBeGreaterThan(0);
    await toggle.click();
    await hidden.waitFor({ state: 'attached' });
    // Closed again: out of both again.
    expect(await tabbing(25)).not.toContain(true);
    expect(await read()).toBe(0);
    await cdp.detach();
  });
});

describe('a focus request from the live preview', () => {
  it.each([
    { to: 'another quotation', type: 'quotation', other: true },
    { to: 'an invoice of the same id', type: 'invoice', other: false },
  ])('for $to neither opens the drawer nor selects a line; one for this quotation opens it on the line, selected', async ({ type, other }) => {
    const q = await savedQuotation();
    const local = (values: Rec) => page.evaluate((v) => (globalThis as W).screens.createLocal('quotationLine', v), values);
    const base = { QuotationId: q, Quantity: 1, Discount: 0, NoTotal: false, SubTotal: false, ParentId: null, Level: 0, Type: 'P' };
    await local({ ...base, Label: 'Chaudière', Position: 'a0' });
    const target = await local({ ...base, Label: 'Vase d\'expansion', Position: 'a1' });
    const sheet = await openSheet(q);
    const toggle = sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]');
    const state = () => sheet.locator('[data-sheet-drawer]').getAttribute('data-sheet-drawer');
    // An open drawer is remembered from the last sheet: closed first.
    if ((await state()) === 'open') await toggle.click();
    await expect.poll(state).toBe('closed');
    const selected = () =>
      sheet.locator('[data-quotation-lines-drawer] td.cell-selected[data-item-id]').evaluateAll((els) => [...new Set(els.map((e) => e.getAttribute('data-item-id')))]);
    const request = (entityType: string, entityId: string) =>
      page.evaluate(([t, e, l]) => (globalThis as W).salesPieces.requestFocus(t as string, e as string, l as string), [entityType, entityId, target] as const);

    await request(type, other ? await savedQuotation() : q);
    await page.waitForTimeout(500);
    expect(await state()).toBe('closed');
    expect(await selected()).toEqual([]);

    await request('quotation', q);
    await expect.poll(state).toBe('open');
    await expect.poll(selected).toEqual([target]);
  });
});

describe('the line library\'s favourites', () => {
  it('a star saves "favoriteArticles" at once and keeps the card in place until the tab is shown again, then first; the next page loads once per scroll to the end', async () => {
    const q = await savedQuotation();
    const favourites = () => page.evaluate(() => ((globalThis as W).salesPieces.config('favoriteArticles') as { id: string }[]).map((f) => f.id));
    const saved = async () => {
      const rows = await page.evaluate(() => (globalThis as W).salesPieces.fetch('userConfig', 200));
      const row = rows.find((r) => r.Label === 'favoriteArticles');
      return row ? (JSON.parse(String(row.Content)) as { id: string }[]).map((f) => f.id) : [];
    };
    const before = await favourites();
    const sheet = await openSheet(q);
    await sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]').click();
    const drawer = sheet.locator('[data-quotation-lines-drawer]');
    const library = drawer.locator('[data-library="article"]');
    const cards = library.locator('[data-library-card]');
    await cards.nth(3).waitFor();
    const order = () => cards.evaluateAll((els) => els.map((e) => e.getAttribute('data-library-card')!));
    const shown = await order();
    // Each card in its type's colour: a tinted background and a coloured border, not the plain card's.
    const colours = await cards.evaluateAll((els) =>
      els.map((e) => {
        const style = getComputedStyle(e.firstElementChild as HTMLElement);
        return { background: style.backgroundColor, border: style.borderTopColor };
      }),
    );
    const plain = await page.evaluate(() => {
      const probe = document.createElement('div');
      probe.className = 'bg-base-100 border border-base-300';
      document.body.appendChild(probe);
      const style = getComputedStyle(probe);
      const out = { background: style.backgroundColor, border: style.borderTopColor };
      probe.remove();
      return out;
    });
    for (const colour of colours) {
      expect(colour.background).not.toBe(plain.background);
      expect(colour.border).not.toBe(plain.border);
    }
    if (shots) await drawer.screenshot({ path: path.join(shots, 'quotation-library-cards.png') });
    const starred = shown.find((id) => !before.includes(id) && shown.indexOf(id) >= 2)!;
    const star = library.locator(`[data-library-card="${starred}"] [data-card-favorite]`);
    await star.click();
    await expect.poll(favourites).toEqual([...before, starred]);
    // Saved at once, without the sheet's save.
    await expect.poll(saved).toEqual([...before, starred]);
    expect(await star.getAttribute('aria-pressed')).toBe('true');
    expect((await order()).indexOf(starred)).toBe(shown.indexOf(starred));
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-library-favourite.png') });
    // Shown again, the favourites come first.
    await drawer.locator('[data-sidebar-tab="comments"]').click();
    await drawer.locator('[data-library="comment"]').waitFor();
    await drawer.locator('[data-sidebar-tab="articles"]').click();
    await expect.poll(async () => (await order()).indexOf(starred)).toBe(before.length);

    // The end of the list reached: one more page, once.
    const count = await cards.count();
    await library.locator('[data-library-sentinel]').scrollIntoViewIfNeeded();
    await expect.poll(() => cards.count()).toBeGreaterThan(count);
    const grown = await cards.count();
    await page.waitForTimeout(600);
    expect(await cards.count()).toBe(grown);
    expect(new Set(await order()).size).toBe(grown);

    // Unstarred, it leaves the saved list.
    await library.locator(`[data-library-card="${starred}"] [data-card-favorite]`).click();
    await expect.poll(saved).toEqual(before);

    // While a search runs the sentinel, still in view, asks for no next page: the typed
    // text's first page comes alone.
    await library.locator('[data-library-sentinel]').scrollIntoViewIfNeeded();
    await page.waitForTimeout(600);
    await workspace.clearRequestLog();
    await library.locator('[data-library-search]').fill('a');
    await page.waitForTimeout(1500);
    const asked = (await workspace.requestLog()).filter((r) => r.method !== 'OPTIONS' && /article/i.test(r.path));
    const pages = asked.map((r) => `${r.path} ${r.body}`.match(/"?page"?\s*[:=]\s*(\d+)/i)?.[1] ?? '?');
    expect(pages, JSON.stringify(asked.map((r) => [r.method, r.path, r.body.slice(0, 200)]))).toEqual(['1']);
  });

  it('a card\'s add and star buttons sit 0.375rem inside its top right corner, the star 2rem down, over the content, with neither the card nor its buttons positioned nor making it taller', async () => {
    const sheet = await openSheet(await savedQuotation());
    await sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]').click();
    const cards = sheet.locator('[data-quotation-lines-drawer] [data-library="article"] [data-library-card] .card');
    await cards.nth(2).waitFor();
    const measure = () => cards.evaluateAll((els) =>
      els.slice(0, 3).map((card) => {
        // To the layout's own unit (1/64 pixel): differences of page positions carry float noise.
        const unit = (v: number) => Math.round(v * 64) / 64 + 0;
        const box = card.getBoundingClientRect();
        const style = getComputedStyle(card);
        const [top, right] = [box.top + parseFloat(style.borderTopWidth), box.right - parseFloat(style.borderRightWidth)];
        const at = (b: Element) => {
          const r = b.getBoundingClientRect();
          // The button is what a click at its centre reaches, not the content under it.
          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
          return { top: unit(r.top - top), right: unit(right - r.right), position: getComputedStyle(b).position, hit: hit !== null && b.contains(hit) };
        };
        const body = card.querySelector('.card-body')!;
        const content = body.lastElementChild!;
        const padding = parseFloat(getComputedStyle(body).paddingTop) + parseFloat(getComputedStyle(body).paddingBottom);
        return {
          position: style.position,
          add: at(card.querySelector('[data-card-add]')!),
          star: at(card.querySelector('[data-card-favorite]')!),
          extraHeight: unit(body.getBoundingClientRect().height - padding - content.getBoundingClientRect().height),
        };
      }),
    );
    const rem = await page.evaluate(() => parseFloat(getComputedStyle(document.documentElement).fontSize));
    const placed = {
      position: 'static',
      add: { top: 0.375 * rem, right: 0.375 * rem, position: 'static', hit: true },
      star: { top: 2 * rem, right: 0.375 * rem, position: 'static', hit: true },
      extraHeight: 0,
    };
    // Polled: while the drawer's height still grows (its opening transition), a card's buttons
    // lie below the drawer's clip, and a click there reaches the sheet under it.
    await expect.poll(measure).toEqual([placed, placed, placed]);
  });

  it('favourites reordered by dragging in the parameter page come first in that order when the library is shown again', async () => {
    const q = await savedQuotation();
    const favourites = () => page.evaluate(() => ((globalThis as W).salesPieces.config('favoriteArticles') as { id: string }[]).map((f) => f.id));
    const sheet = await openSheet(q);
    await sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]').click();
    const drawer = sheet.locator('[data-quotation-lines-drawer]');
    const library = drawer.locator('[data-library="article"]');
    const cards = library.locator('[data-library-card]');
    await cards.nth(5).waitFor();
    const order = () => cards.evaluateAll((els) => els.map((e) => e.getAttribute('data-library-card')!));
    const before = await favourites();
    const fresh = (await order()).filter((id) => !before.includes(id)).slice(0, 2);
    for (const id of fresh) await library.locator(`[data-library-card="${id}"] [data-card-favorite]`).click();
    await expect.poll(favourites).toEqual([...before, ...fresh]);

    await page.evaluate(() => (globalThis as W).screens.openTabById('parameters'));
    await page.evaluate(() => (globalThis as W).screens.navigateParameters({ section: 'utilisateur', subsection: 'libraryFavorites', _ts: Date.now() }));
    const list = page.locator('[data-favorites="favoriteArticles"]');
    await list.locator('li').nth(before.length + 1).waitFor();
    // The second new favourite dragged onto the first takes its place.
    await list.locator('li').nth(before.length + 1).dragTo(list.locator('li').nth(before.length));
    await expect.poll(favourites).toEqual([...before, fresh[1], fresh[0]]);
    if (shots) await page.screenshot({ path: path.join(shots, 'library-favourites-reordered.png') });

    await openSheet(q);
    await drawer.locator('[data-sidebar-tab="comments"]').click();
    await drawer.locator('[data-library="comment"]').waitFor();
    await drawer.locator('[data-sidebar-tab="articles"]').click();
    await expect.poll(async () => (await order()).slice(before.length, before.length + 2)).toEqual([fresh[1], fresh[0]]);
    for (const id of fresh) await library.locator(`[data-library-card="${id}"] [data-card-favorite]`).click();
    await expect.poll(favourites).toEqual(before);
    await page.evaluate(() => (globalThis as unknown as { screens: { closeTab(id: string): void } }).screens.closeTab('parameters'));
  });
});

describe('the Calculs tab', () => {
  it('sums the lines the page holds, kept mounted once shown', async () => {
    const q = await savedQuotation();
    const local = (values: Rec) => page.evaluate((v) => (globalThis as W).screens.createLocal('quotationLine', v), values);
    const base = { QuotationId: q, Quantity: 1, Discount: 0, NoTotal: false, SubTotal: false, ParentId: null, Level: 0 };
    const group = await local({ ...base, Type: 'C', Label: 'Chaufferie', Position: 'a0' });
    await local({ ...base, Type: 'C', Label: 'Dépose', Position: 'a0', ParentId: group, Level: 1 });
    const sheet = await openSheet(q);
    await sheet.locator('[data-sheet-tab-button="calculations"]').click();
    const tab = sheet.locator(`[data-calculations-tab="${q}"]`);
    await tab.waitFor();
    expect(await tab.locator('[data-group-label]').allTextContents()).toEqual(['- Hors Groupe -', 'Chaufferie']);
    expect((await tab.locator('[data-total-margin-rate]').textContent())!.replace(/\s/g, ' ')).toBe('0,00 %');
    // In the shared table a double click on a group's row unfolds its pieces, labour and travel.
    await tab.locator(`[data-calculations-groups] td[data-item-id="${group}"][data-field="PV"]`).dblclick();
    await expect.poll(() => tab.locator('[data-group-detail]').allTextContents()).toEqual(['Pièces', 'M.O.', 'Déplac.']);
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-calculations.png') });
    await sheet.locator('[data-sheet-tab-button="general"]').click();
    expect(await sheet.locator(`[data-calculations-tab="${q}"]`).count()).toBe(1);
  });
});

describe('the quotation lines picker', () => {
  const events = () => page.evaluate(() => (globalThis as W).salesPieces.pickerEvents);
  const picker = () => page.locator('[data-lines-picker]:visible');

  it('offers the advance invoice of 1 000,00 to deduct until a final invoice of the same advance amount exists', async () => {
    const q = await savedQuotation();
    const cache = (values: Rec) => page.evaluate((v) => (globalThis as W).salesPieces.cache('invoice', v), values);
    await cache({ Id: crypto.randomUUID(), QuotationId: q, AdvanceInvoice: true, CreditNote: false, InvoiceNumber: 'FA-77', TotalAmountWithoutTax: 1000, AdvanceInvoiceAmount: 1200 });
    await page.evaluate((i) => (globalThis as W).salesPieces.openPicker({ defaultQuotationId: i, showDepositOption: true, preselectAll: true }), q);
    const deposit = picker().locator('[data-lines-picker-deposit]');
    await expect.poll(() => deposit.textContent()).toBe("Déduire la facture d'acompte FA-77 (1\u202f000,00)");
    await cache({ Id: crypto.randomUUID(), QuotationId: q, AdvanceInvoice: false, CreditNote: false, InvoiceNumber: 'F-78', TotalAmountWithoutTax: 3000, AdvanceInvoiceAmount: 1200 });
    await expect.poll(() => deposit.count()).toBe(0);
    await picker().getByRole('button', { name: 'Annuler' }).last().click();
    expect(await events()).toEqual([['close']]);
  });

  it('siteClientId null allows no choice; "Valider" hands back the ticked lines in order and does nothing without one', async () => {
    await page.evaluate(() => (globalThis as W).salesPieces.openPicker({ siteClientId: null }));
    await expect.poll(() => picker().locator('[data-lines-picker-body]').textContent()).toBe('Aucun devis sélectionné.');
    expect(await picker().locator('[data-lines-picker-confirm]').isDisabled()).toBe(true);
    await picker().locator('[data-lines-picker-confirm]').click({ force: true });
    expect(await events()).toEqual([]);
    await picker().getByRole('button', { name: 'Annuler' }).last().click();

    const q = await savedQuotation();
    const local = (values: Rec) => page.evaluate((v) => (globalThis as W).screens.createLocal('quotationLine', v), values);
    const base = { QuotationId: q, Quantity: 1, Discount: 0, NoTotal: false, SubTotal: false, ParentId: null, Level: 0, Type: 'C' };
    const first = await local({ ...base, Label: 'Un', Position: 'a0' });
    const second = await local({ ...base, Label: 'Deux', Position: 'a1' });
    const third = await local({ ...base, Label: 'Trois', Position: 'a2' });
    await page.evaluate((i) => (globalThis as W).salesPieces.openPicker({ defaultQuotationId: i, preselectAll: true }), q);
    // The lines in the shared table, in tree order, each ticked by "Sél.".
    const labels = picker().locator('[data-picker-rows] td[data-field="Label"]');
    await expect.poll(() => labels.count()).toBe(3);
    expect(await labels.evaluateAll((els) => els.map((e) => e.getAttribute('data-item-id')))).toEqual([first, second, third]);
    const tick = (id: string) => picker().locator(`[data-picker-rows] td[data-item-id="${id}"][data-field="Selected"]`).first();
    const ticks = () => Promise.all([first, second, third].map((id) => tick(id).locator('[role=checkbox]').getAttribute('aria-checked')));
    await expect.poll(ticks).toEqual(['true', 'true', 'true']);
    await tick(second).click();
    await picker().locator('[data-editor-area] [data-boolean-choice="false"]').click();
    await expect.poll(ticks).toEqual(['true', 'false', 'true']);
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-lines-picker.png') });
    await picker().locator('[data-lines-picker-confirm]').click();
    expect(await events()).toEqual([['confirm', q, [first, third], null]]);
    await picker().getByRole('button', { name: 'Annuler' }).last().click();
  });
});
