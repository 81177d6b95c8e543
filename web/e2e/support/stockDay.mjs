// A stock and purchasing clerk's day, step by step, as a user does it on the screen: the steps
// of the end-to-end file of that day (e2e/stockDay.e2e.test.ts), on top of the office
// worker's (./daysWork.mjs: signing in, modules, lists, pickers, fields, saving). Each step
// clicks and types only what the page shows, by the names it gives its buttons, fields, tabs
// and columns. Plain JavaScript, like the office worker's steps.
import { daysWork, euros } from './daysWork.mjs';

/** A cell's text with its spaces (narrow, non-breaking) as plain ones. */
export const plain = (text) => String(text).replace(/[\s\u00a0\u202f]+/g, ' ').trim();

/** "12,00" or "12" (narrow or plain spaces) → 12. */
export function quantity(text) {
  return Number(String(text).replace(/[\s\u00a0\u202f]/g, '').replace(',', '.'));
}

export function stockDay(page, options = {}) {
  const day = daysWork(page, options);
  /** The visible dialog whose text holds `title`. */
  const dialog = (title) => page.getByRole('dialog').filter({ hasText: title }).last();

  const steps = {
    ...day,
    dialog,

    /** The list's filters of before removed, then its builder: the field chosen from its menu, the value typed, Enter. */
    async filterList(fieldLabel, value) {
      const chips = day.list().locator('[data-filter-chip] button[aria-label="Supprimer ce filtre"]');
      while ((await chips.count()) > 0) await chips.first().click();
      const builder = day.list().getByPlaceholder('Ajouter un filtre...');
      await builder.click();
      await page.getByText(fieldLabel, { exact: true }).locator('visible=true').first().click();
      const input = page.getByPlaceholder('Saisir une valeur...');
      await input.fill(value);
      await input.press('Enter');
      await day.list().locator('[data-filter-chip]').first().waitFor();
    },

    /** A module's list, the row holding `text` opened by a double click. */
    async openFromList(module, text) {
      await day.openModule(module);
      await day.list().locator('td[data-item-id]').first().waitFor();
      await (await day.listCell(text)).dblclick();
      await day.sheet().waitFor();
    },

    /** A sheet's tab by its key. */
    async sheetTab(key) {
      await day.sheet().locator(`[data-sheet-tab-button="${key}"]`).click();
    },

    /** The banner's "Stock actuel : n" of the open article. */
    async currentStock() {
      const text = await day.sheet().getByText(/^Stock actuel : /).first().innerText();
      return quantity(text.replace('Stock actuel :', '').trim().split(' ')[0]);
    },

    /**
     * The article's "Stock" tab, chosen again so that it reloads: its "Dépôts" table as
     * { depot name: { available, reserved, inOrder } } (an empty cell counts 0).
     */
    async depotStock() {
      await steps.sheetTab('fiche');
      await steps.sheetTab('stock');
      const table = day.sheet().locator('[data-stock-inventory]');
      await table.waitFor();
      // The tab loads the depots' rows each time it is chosen.
      await page.waitForTimeout(800);
      const out = {};
      const section = table.locator('table').first();
      const heads = (await section.locator('thead th').allInnerTexts()).map((t) => t.trim());
      for (const row of await section.locator('tbody tr').all()) {
        const cells = (await row.locator('td').allInnerTexts()).map((t) => t.trim());
        if (cells.length < heads.length || !cells[0]) continue;
        const at = (name) => cells[heads.indexOf(name)];
        const figure = (name) => (/\d/.test(at(name) ?? '') ? quantity(at(name)) : 0);
        out[cells[0]] = { available: figure('Disponible'), reserved: figure('Réservé'), inOrder: figure('En commande') };
      }
      return out;
    },

    /**
     * A new movement from the "Mouvements" list: the article, the type, the quantity and the
     * depot; the stock preview read before it is saved ({ caption, before, after }).
     */
    async newMovement({ article, type, quantity: qty, depot }) {
      await day.newFromList('Mouvements');
      await day.choose('Article', article);
      await day.choose('Type de mouvement', type);
      await day.type('Quantité', qty);
      await day.choose('Dépôt', depot);
      // The card holds its caption, the stock before and the stock after (an arrow between them).
      const card = day.sheet().getByText(/^Stock (disponible|réservé|véhicule)/).locator('xpath=..');
      await card.waitFor();
      const lines = async () => (await card.innerText()).split('\n').map((t) => t.trim()).filter(Boolean);
      for (let i = 0; i < 50 && (await lines()).length < 3; i++) await page.waitForTimeout(100);
      const [caption, before, after] = await lines();
      return { caption, before: quantity(before), after: quantity(after) };
    },

    /** In a table of `scope` (its cell mode): the cell of row `index`, the value typed in the bar, Enter. */
    async editCell(scope, index, key, value) {
      const cells = scope.locator('[data-mode-button="cells"]:visible');
      if ((await cells.count()) > 0 && (await cells.first().getAttribute('aria-pressed')) !== 'true') await cells.first().click();
      await scope.locator('tbody tr:visible').nth(index).locator(`td[data-field="${key}"]`).first().click();
      const input = page.locator('[data-editor-area]:visible [data-bar-input]').first();
      await input.fill(String(value));
      await input.press('Enter');
    },

    /** The supplier order's "Réception": the delivery note's number, the quantities received by line, "Valider", the toast's OK. */
    async receive(deliveryNote, received = {}) {
      await page.locator('[data-entity-sheet]:visible button', { hasText: 'Réception' }).first().click();
      const modal = dialog('Réception de la commande');
      await modal.locator('tbody tr').first().waitFor();
      await modal.locator('input').first().fill(deliveryNote);
      for (const [index, qty] of Object.entries(received)) await steps.editCell(modal, Number(index), 'Received', qty);
      const total = euros((await modal.getByText('MONTANT REÇU').locator('xpath=following-sibling::*[1]').innerText()).trim());
      await modal.getByRole('button', { name: 'Valider', exact: true }).click();
      await page.getByText(`Réception enregistrée (BL ${deliveryNote}).`).waitFor();
      await page.getByRole('button', { name: 'OK', exact: true }).click();
      return total;
    },

    /** The rows of the list holding `text` selected (a click, then Ctrl+clicks), its preview, the report chosen. */
    async printSelection(ids, report) {
      const list = day.list();
      await list.locator(`td[data-item-id="${ids[0]}"]`).first().click();
      for (const id of ids.slice(1)) await list.locator(`td[data-item-id="${id}"]`).first().click({ modifiers: ['Control'] });
      await list.locator('[data-action-id=preview] button').first().click();
      const chooser = page.getByTestId('selection-print-chooser');
      await chooser.getByText(ids.length === 1 ? '1 élément sélectionné' : `${ids.length} éléments sélectionnés`, { exact: false }).waitFor();
      await chooser.getByRole('button', { name: report, exact: true }).click();
      const pages = page.locator('.preview-pages-wrapper:visible').first();
      await pages.locator('.report-header').first().waitFor();
      return pages;
    },

    /** The ids of the list's rows whose cell of `field` holds `text`. */
    async idsWhere(field, text) {
      const cells = day.list().locator(`td[data-field="${field}"]`, { hasText: text });
      return cells.evaluateAll((els) => [...new Set(els.map((e) => e.getAttribute('data-item-id')))]);
    },
  };
  return steps;
}
