// One office worker's day, step by step, as a user does it on the screen: the steps of the
// end-to-end file of the whole day (e2e/daysWork.e2e.test.ts) and of its bench
// (bench/days_work_bench.mjs), and the script the desktop host's replay follows. Each step
// clicks, types and drags only what the page shows, by the names it gives its buttons, fields
// and tabs, and waits for what the user waits for. Plain JavaScript, so that the bench runs it
// without a build.

/** The demo day the scenario works on (the demo's appointments lie around it), at 08:30. */
export const DAY = '2026-01-31';
export const DAY_START = `${DAY}T08:30:00`;

/** "1 551,75 €" (narrow or plain spaces) → 1551.75. */
export function euros(text) {
  const cleaned = String(text).replace(/[\s\u00a0\u202f€]/g, '').replace(',', '.');
  return Number(cleaned);
}

/** Money rounded to the cent, as the page rounds it. */
export const cents = (x) => Math.round((x + Number.EPSILON) * 100) / 100;

/** The client the day creates, with her site at its address. */
export const NEW_CLIENT = { civility: 'Mme', name: 'Dupré', firstName: 'Hélène', site: 'Dupré - Lyon', address: '12 rue des Lilas', postcode: '69003', city: 'Lyon' };

/**
 * The business API as another session sees it: a sign-in of its own (`auth` and `api` are the
 * two services' roots), then JSON calls. `read(entity, field, value)` answers the records whose
 * field holds the value.
 */
export async function apiSession({ auth, api }, user, password) {
  const login = await fetch(`${auth}api/auth/login`, {
    method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ Email: user, Password: password }),
  });
  const { token } = await login.json();
  const call = async (method, route, body) => {
    const r = await fetch(`${api}${route}`, {
      method, headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!r.ok) throw new Error(`${method} ${route}: ${r.status} ${await r.text()}`);
    return r.json();
  };
  call.read = async (entity, field, value) =>
    (await call('POST', `${entity}/fetch`, { Filters: { Operator: 'AND', Conditions: [{ Rule: { [field]: value } }] } })).Data;
  return call;
}

/**
 * The steps over one page. `shoot(name)` keeps a screenshot of the step (a no-op without a
 * folder); `timed(name, action, shown)` runs the action and waits for `shown` (a locator) to be
 * visible, answering the milliseconds from the action to the element shown.
 */
export function daysWork(page, { shotsDir } = {}) {
  const shoot = async (name) => {
    if (shotsDir) await page.screenshot({ path: `${shotsDir}/${name}.png` });
  };
  const timed = async (action, shown) => {
    const started = Date.now();
    await action();
    await shown.waitFor({ state: 'visible' });
    return Date.now() - started;
  };
  /** Waits, as a user watches the screen, until `check()` holds. */
  const until = async (check, what, timeout = 20_000) => {
    const end = Date.now() + timeout;
    while (!(await check())) {
      if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
      await page.waitForTimeout(50);
    }
  };
  const sheet = () => page.locator('[data-sheet-tab]:visible').first();
  const list = () => page.locator('[data-testid="generic-list-page"]:visible').first();
  /** A field of the open sheet by its label. */
  // A required field's label carries its mark ("*") after the name.
  const field = (label) => sheet().locator('label', { hasText: new RegExp(`^${label}(\\s*\\*)?$`) }).locator('xpath=..');

  const steps = {
    shoot,
    timed,
    sheet,
    list,
    field,

    /** The sign-in page: name, password, "Se connecter"; the board once signed in. */
    async signIn(origin, user, password) {
      await page.goto(`${origin}/`);
      await page.getByPlaceholder("Entrez votre nom d'utilisateur").fill(user);
      await page.getByPlaceholder('Entrez votre mot de passe').fill(password);
      await page.getByRole('button', { name: 'Se connecter' }).click();
      await page.getByTestId('workspace').waitFor({ timeout: 90_000 });
    },

    /** "Tableau de navigation", the module searched by its name, its tile. */
    async openModule(label) {
      const board = page.getByRole('button', { name: 'Tableau de navigation', exact: true });
      if (await board.isVisible()) await board.click();
      await page.getByPlaceholder('Rechercher un module...').fill(label);
      await page.locator(`[data-module][title="${label}"]:visible`).first().click();
    },

    /** A module's list, then its "Ajouter": the new record's sheet. */
    async newFromList(label) {
      await steps.openModule(label);
      await list().locator('td[data-item-id]').first().waitFor();
      await list().locator('button[title="Ajouter"]').click();
      await sheet().waitFor();
    },

    /** The list's cell holding `text`, the list scrolled down to it as a user would. */
    async listCell(text) {
      const cell = list().locator('td', { hasText: text }).first();
      const box = await list().locator('td[data-item-id]').first().boundingBox();
      for (let i = 0; i < 40 && (await cell.count()) === 0; i++) {
        await page.mouse.move(box.x + 20, box.y + 40);
        await page.mouse.wheel(0, 400);
        await page.waitForTimeout(50);
      }
      return cell;
    },

    /** A picker of the sheet opened by its label, searched, and the option holding `text` chosen. */
    async choose(label, text, search = text) {
      const box = field(label);
      await box.click();
      const input = box.locator('input').first();
      if ((await input.count()) > 0 && (await input.isEditable())) await input.fill(search);
      const option = page.getByRole('option').filter({ hasText: text }).first();
      await option.click();
    },

    /** Types a value into a sheet's text field by its label. */
    async type(label, value) {
      const input = field(label).locator('input, textarea').first();
      await input.fill(String(value));
      await input.press('Tab');
    },

    /** Ticks a box of the sheet by its label. */
    async tick(label) {
      const box = sheet().getByRole('checkbox', { name: label, exact: true });
      await box.locator('xpath=..').click();
      await page.waitForFunction((el) => el.checked, await box.elementHandle());
    },

    /** A new client with her site at its address (`NEW_CLIENT`), filled in from the "Clients" list; not saved. */
    async newClientWithSite() {
      await steps.newFromList('Clients');
      await steps.choose('Civilité', NEW_CLIENT.civility);
      await steps.type('Nom', NEW_CLIENT.name);
      await steps.type('Prénom', NEW_CLIENT.firstName);
      await page.getByRole('button', { name: 'Créer un nouveau site' }).click();
      // The site's own "Nom", under the client's.
      await sheet().locator('label', { hasText: /^Nom$/ }).nth(1).locator('xpath=..').locator('input').fill(NEW_CLIENT.site);
      await page.getByRole('button', { name: 'Créer une nouvelle adresse' }).click();
      await steps.type('Adresse', NEW_CLIENT.address);
      await steps.type('Code postal', NEW_CLIENT.postcode);
      await steps.type('Ville', NEW_CLIENT.city);
      await steps.choose('Qualité', 'Particulier');
    },

    /** The client sheet's "Parc" tab: a device added at the site, its serial number typed; not saved. */
    async deviceFromPark(site, serial) {
      await sheet().locator('[data-sheet-tab-button="parc"]').click();
      await sheet().locator('[data-action-id="add"] button').click();
      const dialog = page.getByTestId('add-client-device');
      await dialog.locator('[data-combobox]').click();
      await page.getByRole('option').filter({ hasText: site }).first().click();
      await dialog.getByRole('button', { name: 'Créer', exact: true }).click();
      await dialog.waitFor({ state: 'detached' });
      const field = sheet().locator('[data-field="SerialNumber"] input');
      await field.fill(serial);
      await field.press('Tab');
    },

    /** The client sheet's "Contrats" tab: a contract added, its company chosen; not saved. */
    async contractFromContracts(company, search = company) {
      await sheet().locator('[data-sheet-tab-button="contrats"]').click();
      await sheet().locator('[data-action-id="add"] button').click();
      await steps.choose('Société', company, search);
    },

    /**
     * The planning's "Sans date" tab, the appointment searched by its number and dragged onto the
     * technician's column at `hour` (the first half of the hour up to `nextHour`), `beforeDrag`
     * run once the card is found. Answers where it was dropped, the slot and the column, for the
     * caller to check the event drawn there.
     */
    async dragOntoPlanning(appointmentNumber, technician, { hour = '10:00', nextHour = '11:00', beforeDrag = async () => {} } = {}) {
      await steps.openModule('Planning');
      await page.getByText(/^Sans date \(\d+\)$/).click();
      await page.getByPlaceholder('Rechercher un RDV...').fill(appointmentNumber);
      const card = page.locator('[data-appointment-id][data-draggable="true"]').filter({ hasText: appointmentNumber }).first();
      await page.waitForTimeout(1500);
      await card.waitFor();
      await beforeDrag();
      const column = await page.getByText(technician, { exact: true }).first().boundingBox();
      const at = await page.locator('[data-planning-page]').getByText(hour, { exact: true }).first().boundingBox();
      const next = await page.locator('[data-planning-page]').getByText(nextHour, { exact: true }).first().boundingBox();
      const slot = { y: at.y + at.height / 2, height: (next.y - at.y) / 2 };
      const from = await card.boundingBox();
      await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
      await page.mouse.down();
      const to = { x: column.x + column.width / 2, y: slot.y + slot.height / 2 };
      for (let i = 1; i <= 15; i++) await page.mouse.move(from.x + ((to.x - from.x) * i) / 15, from.y + ((to.y - from.y) * i) / 15);
      await page.mouse.up();
      return { to, slot, column };
    },

    /** The client's "Solde" the open sheet shows. */
    async balance() {
      return euros(await sheet().getByText('Solde', { exact: true }).locator('xpath=following-sibling::*[1]').innerText());
    },

    /**
     * From the open invoice, "Créer un encaissement": a cheque of `amount` at 20 % VAT, its
     * "Répartition" (the whole amount due dispatched onto the invoice); with `share`, that
     * dispatch undone and only the share dispatched onto the invoice. Not saved.
     */
    async receiptOnInvoice(amount, { share } = {}) {
      await page.getByRole('button', { name: 'Créer un encaissement' }).first().click();
      await field('Montant').waitFor();
      await steps.type('Montant', String(amount).replace('.', ','));
      await steps.choose('TVA', '20');
      await steps.choose('Type', 'Chèque');
      await page.locator('button[title="Répartition"]:visible, button[aria-label="Répartition"]:visible').first().click();
      if (share === undefined) return;
      await page.getByRole('button', { name: 'Annuler la répartition' }).click();
      const input = page.locator('input:visible').filter({ hasNot: page.locator('[placeholder]') }).last();
      await input.fill(String(share));
      await page.getByRole('button', { name: 'Répartir sur la facture' }).click();
    },

    /** The sheet's save button (the floppy disk, "Sauvegarder <record>"). */
    async save() {
      await page.getByRole('button', { name: /^Sauvegarder/ }).locator('visible=true').first().click();
    },

    /** "Facturer" on the quotation: the dialog's lines as proposed, "Facturer", "Confirmer", the toast's OK. */
    async invoiceQuotation() {
      await page.mouse.move(5, 450);
      const button = page.locator('button[aria-label="Facturer"]:visible');
      await button.last().click();
      const dialog = page.getByRole('dialog').filter({ hasText: 'Facturer le devis' });
      await dialog.getByRole('row').nth(1).waitFor();
      await dialog.getByRole('button', { name: 'Facturer', exact: true }).last().click();
      await page.getByRole('button', { name: 'Confirmer', exact: true }).click();
      await page.getByText('La facture a été créée.').waitFor();
      await page.getByRole('button', { name: 'OK', exact: true }).click();
    },

    /** The invoice of a quotation opened from the "Factures" list (its "Devis" column). */
    async openInvoiceOf(quotationNumber) {
      await steps.openModule('Factures');
      await list().locator('td[data-item-id]').first().waitFor();
      const row = list().locator('tbody tr').filter({ has: page.locator('td[data-field="QuotationId"]', { hasText: quotationNumber }) });
      await row.first().locator('td[data-field="Date"]').first().dblclick();
      await page.locator('[data-handle-margin]:visible').first().waitFor();
    },

    /** The totals an invoice's handle shows: Total HT, TVA, Total TTC, Réglé, Net à payer. */
    async invoiceTotals() {
      const handle = page.locator('[data-handle-margin]:visible').first().locator('xpath=ancestor::*[3]');
      const text = await handle.innerText();
      const amounts = [...text.matchAll(/-?\d[\d\s\u00a0\u202f]*,\d{2}\s?€/g)].map((m) => euros(m[0]));
      // The margin comes first.
      const [, ht, vat, ttc, paid, due] = amounts;
      return { ht, vat, ttc, paid, due };
    },

    // The quotation: its lines' drawer, the article library's cards, a drag into the table.
    quotation: {
      drawer: () => page.locator('[data-quotation-lines-drawer]:visible').first(),
      async openLines() {
        await page.locator('[data-quotation-drawer-handle]:visible [data-drawer-toggle]').first().click();
        // Made ahead, the drawer's content is there, below the sheet's edge and out of the focus
        // order, before the click is answered: a field of it clicked then does not take the keys.
        await page.locator('[data-sheet-drawer="open"] [data-drawer-content="open"] [data-quotation-lines-drawer]').first().waitFor();
      },
      library: () => steps.quotation.drawer().locator('[data-library="article"]'),
      card: (reference) => steps.quotation.library().locator('[data-library-card]').filter({ hasText: reference }).first(),
      // The search answers after the user stops typing: until then the cards of the last search
      // (the whole library at first) are shown, the searched one among them, and a click on one
      // can land on a card the new answer moves or replaces.
      async searchLibrary(reference) {
        await steps.quotation.library().locator('[data-library-search]').fill(reference);
        const cards = steps.quotation.library().locator('[data-library-card]');
        await until(
          () => cards.evaluateAll((els, ref) => els.length > 0 && els.every((e) => e.textContent.includes(ref)), reference),
          `the library's cards for ${reference}`,
        );
      },
      /** The card's "+": the line is added after the last one, and shown. */
      async addWithPlus(reference) {
        await steps.quotation.searchLibrary(reference);
        const before = await steps.quotation.rows().count();
        await steps.quotation.card(reference).locator('[data-card-add]').click();
        await until(async () => (await steps.quotation.rows().count()) === before + 1, `the line of ${reference}`);
      },
      /**
       * The card dragged below the table's last row; with `{ release: false }` the pointer is
       * left pressed over the drop point, for the caller to release (a bench times the drop).
       */
      async addByDrag(reference, { release = true } = {}) {
        await steps.quotation.searchLibrary(reference);
        const card = steps.quotation.card(reference);
        const rows = steps.quotation.drawer().locator('tbody tr[data-row-id]');
        const last = rows.last();
        const from = await card.boundingBox();
        const to = await last.boundingBox();
        await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
        await page.mouse.down();
        for (let i = 1; i <= 12; i++)
          await page.mouse.move(from.x + ((to.x + 40 - from.x) * i) / 12, from.y + ((to.y + to.height * 0.9 - from.y) * i) / 12);
        await page.mouse.move(to.x + 40, to.y + to.height + 4);
        if (release) await page.mouse.up();
      },
      rows: () => steps.quotation.drawer().locator('tbody tr[data-row-id]'),
      /** The line cell of a row (by its index among the shown rows) and column key. */
      cell: (index, key) => steps.quotation.rows().nth(index).locator(`td[data-field="${key}"]`).first(),
      /** In the table's cell mode: the cell clicked, the value typed in the bar, Enter. */
      async edit(index, key, value) {
        const drawer = steps.quotation.drawer();
        const cells = drawer.locator('[data-mode-button="cells"]');
        if ((await cells.getAttribute('aria-pressed')) !== 'true') await cells.click();
        await until(async () => (await cells.getAttribute('aria-pressed')) === 'true', 'the cell mode');
        await steps.quotation.cell(index, key).click();
        // The bar edits the selected cells: typed before the click is taken, the value would go
        // to the cells selected before.
        await steps.quotation.rows().nth(index).locator(`td[data-field="${key}"].cell-selected`).first().waitFor();
        const input = page.locator('[data-editor-area]:visible [data-bar-input]').first();
        await input.fill(String(value));
        await input.press('Enter');
      },
      /** The line's editor (a double click on its row), its VAT chosen. */
      async setVat(index, vat) {
        const drawer = steps.quotation.drawer();
        const rowsMode = drawer.locator('[data-mode-button="rows"]');
        if ((await rowsMode.count()) > 0 && (await rowsMode.getAttribute('aria-pressed')) !== 'true') await rowsMode.click();
        const id = await steps.quotation.rows().nth(index).getAttribute('data-row-id');
        await steps.quotation.cell(index, 'ArticleId').dblclick();
        // The editor of the line before stays shown until this line's takes its place.
        const editor = drawer.locator(`[data-line-editor="${id}"]:visible`);
        await editor.waitFor();
        const box = editor.locator('label', { hasText: /^TVA(\s*\*)?$/ }).locator('xpath=..');
        await box.click();
        await page.getByRole('option').filter({ hasText: vat }).first().click();
        await until(async () => (await box.innerText()).includes(vat), `the line's VAT ${vat}`);
      },
      /** The handle's totals: H.T., T.V.A., T.T.C. */
      async totals() {
        const handle = page.locator('[data-quotation-drawer-handle]:visible').first();
        const text = await handle.innerText();
        const amounts = [...text.matchAll(/-?[\d\s\u00a0\u202f]+,\d{2}\s?€/g)].map((m) => euros(m[0]));
        return { ht: amounts[0], vat: amounts[1], ttc: amounts[2] };
      },
    },
  };
  return steps;
}
