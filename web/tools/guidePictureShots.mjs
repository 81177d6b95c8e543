// The user guide's pictures: for each, the file it is saved to (below the guide's root, beside
// the page that names it) and how to reach what it shows on the signed-in page, answering the
// element to crop to (a locator), a rectangle of the page, or nothing for the whole window.
// The shots run in this order in one window: each starts from where the one before left off,
// and most begin by going back to the navigation board. tools/guidePictures.mjs takes them.

export const GUIDE_ROOT = 'dev-docs/6 - Manuel Utilisateur';
/** The day the demo's work lies around and the browser's clock shows (a Monday). */
export const GUIDE_DAY = '2026-12-14';
export const GUIDE_USER = 'claire.martin';
export const GUIDE_VIEWPORT = { width: 1280, height: 800 };

/** The union of the boxes of some locators, grown by a margin and kept inside the window. */
async function around(page, locators, margin = 8) {
  const boxes = [];
  for (const l of locators) {
    const box = await l.boundingBox();
    if (box) boxes.push(box);
  }
  if (boxes.length === 0) throw new Error('nothing to crop to');
  const x = Math.max(0, Math.min(...boxes.map((b) => b.x)) - margin);
  const y = Math.max(0, Math.min(...boxes.map((b) => b.y)) - margin);
  const right = Math.min(page.viewportSize().width, Math.max(...boxes.map((b) => b.x + b.width)) + margin);
  const bottom = Math.min(page.viewportSize().height, Math.max(...boxes.map((b) => b.y + b.height)) + margin);
  return { x, y, width: right - x, height: bottom - y };
}

/** The top `height` pixels of the window below the tab strip's top. */
const topOf = (page, height) => ({ x: 0, y: 0, width: page.viewportSize().width, height });

async function still(page) {
  await page.waitForLoadState('networkidle', { timeout: 5_000 }).catch(() => {});
  await page.waitForTimeout(400);
}

async function board(page) {
  // A menu or a dialog the shot before left open would hold the clicks.
  await page.keyboard.press('Escape');
  for (let i = 0; i < 5 && (await page.getByRole('dialog').count()) > 0; i++) {
    // A field of the dialog may keep Escape for itself: its own closing button then.
    const close = page.getByRole('dialog').last().getByRole('button', { name: /^(Fermer|Annuler|OK)$/ }).first();
    if (i > 0 && (await close.count()) > 0) await close.click();
    else await page.keyboard.press('Escape');
    await page.waitForTimeout(200);
  }
  await page.getByTitle('Tableau de navigation').first().click();
  await page.getByTestId('navigation-board').waitFor();
  await page.getByTestId('board-page-1').click();
}

/** Opens a module from the board by its tile's name, through the board's search. */
async function openModule(page, name) {
  await board(page);
  const search = page.getByTestId('board-search');
  await search.fill(name);
  await page.getByTestId('navigation-board').getByText(name, { exact: true }).first().click();
  await still(page);
}

/** Opens a module that sits in a box of the board. */
async function openBoxModule(page, box, name) {
  await board(page);
  await page.getByTestId('navigation-board').getByText(box, { exact: true }).click();
  await page.getByText(name, { exact: true }).last().click();
  await still(page);
}

/** Below the tab strip: the list's bar and its first rows, or a sheet's banner and first sections. */
const band = (height, y = 40) => ({ x: 0, y, width: GUIDE_VIEWPORT.width, height });

/** Opens a module's list. */
const list = (module, height = 360) => async ({ page }) => {
  await openModule(page, module);
  return band(height);
};

/** Opens a record of a module's list (its first row, or the cell of that text) in its sheet. */
async function openSheet(page, module, text) {
  await openModule(page, module);
  const cells = page.locator('td[data-row-index]:visible');
  const cell = text ? cells.filter({ has: page.getByText(text, { exact: true }) }).first() : cells.and(page.locator('[data-row-index="0"][data-column-index="0"]')).first();
  await cell.dblclick();
  await page.locator('[data-sheet-action="save"]:visible').first().waitFor();
  await still(page);
}

const sheetTab = async (page, id) => {
  await page.locator(`[data-sheet-tab-button="${id}"]:visible`).click();
  await still(page);
};

/** A record's sheet, on one of its tabs. */
const sheet = (module, text, tab, height = 460) => async ({ page }) => {
  await openSheet(page, module, text);
  if (tab) await sheetTab(page, tab);
  return band(height);
};

/** The dialog a sheet's button opens, cropped to the dialog. */
async function dialogOf(page, button) {
  await page.locator(`[aria-label="${button}"]:visible, [title="${button}"]:visible`).last().click();
  const dialog = page.getByRole('dialog').last();
  await dialog.waitFor();
  await still(page);
  return dialog;
}

/** The dialog a button of a record's sheet opens, on one of its tabs. */
const sheetDialog = (module, text, tab, button) => async ({ page }) => {
  await openSheet(page, module, text);
  await sheetTab(page, tab);
  return dialogOf(page, button);
};

export const GUIDE_SHOTS = [
  {
    file: '1 - Premiers pas/images/page-de-connexion.png',
    signsIn: true,
    async take({ page, origin }) {
      await page.goto(origin);
      const card = page.getByTestId('credentials');
      await card.waitFor();
      await page.getByLabel("Nom d'utilisateur").fill('claire.martin');
      return around(page, [card], 16);
    },
  },
  {
    file: '1 - Premiers pas/images/tableau-de-navigation.png',
    signsIn: true,
    async take({ page, user, password }) {
      await page.getByLabel("Nom d'utilisateur").fill(user);
      await page.getByLabel('Mot de passe', { exact: true }).fill(password);
      await page.getByRole('button', { name: 'Se connecter' }).click();
      await page.getByTestId('navigation-board').waitFor();
      await still(page);
      return undefined;
    },
  },
  {
    file: '1 - Premiers pas/images/recherche-d-un-module.png',
    async take({ page }) {
      await page.getByTestId('board-search').fill('Cli');
      await still(page);
      return around(page, [page.getByTestId('board-toolbar'), page.getByTestId('board-grid')], 0).then((box) => ({ ...box, height: Math.min(box.height, 300) }));
    },
  },
  {
    file: '1 - Premiers pas/images/menu-d-un-onglet.png',
    async take({ page }) {
      await openModule(page, 'Clients');
      await page.getByText('Fermer les autres onglets').waitFor({ state: 'detached' }).catch(() => {});
      await page.locator('[role=tab]:visible, [data-tab-id]:visible').filter({ hasText: 'Clients' }).first().click({ button: 'right' });
      const menu = page.getByText('Fermer les autres onglets', { exact: true });
      await menu.waitFor();
      return around(page, [page.locator('[role=tab]:visible, [data-tab-id]:visible').filter({ hasText: 'Clients' }).first(), page.getByText('Ajouter aux favoris', { exact: true }).last()], 12);
    },
  },
  { file: '2 - Clients/images/liste-des-clients.png', take: list('Clients') },
  { file: '2 - Clients/images/fiche-client.png', take: sheet('Clients', 'Roux Sophie') },
  {
    file: '2 - Clients/images/nouveau-client.png',
    async take({ page }) {
      await openModule(page, 'Clients');
      await page.getByRole('button', { name: 'Ajouter', exact: true }).first().click();
      await page.locator('[data-sheet-action="save"]:visible').first().waitFor();
      await still(page);
      return band(560);
    },
  },
  { file: '2 - Clients/images/sites-du-client.png', take: sheet('Clients', 'Roux Sophie', 'sites', 420) },
  { file: '2 - Clients/images/ajouter-un-site.png', take: sheetDialog('Clients', 'Roux Sophie', 'sites', 'Ajouter un site') },
  { file: '3 - Sites et appareils/images/ajouter-un-appareil.png', take: sheetDialog('Clients', 'Bonnet Nathalie', 'parc', 'Ajouter') },
  {
    // The device the dialog above creates, selected in the park and open in its side panel.
    file: '3 - Sites et appareils/images/parc-du-client.png',
    async take({ page }) {
      await page.getByRole('dialog').last().getByRole('button', { name: 'Créer', exact: true }).click();
      await still(page);
      return band(520);
    },
  },
  { file: '3 - Sites et appareils/images/liste-des-sites.png', take: list('Sites') },
  { file: '3 - Sites et appareils/images/fiche-site.png', take: sheet('Sites', undefined, undefined, 420) },
  { file: '3 - Sites et appareils/images/fiche-appareil.png', take: sheet('Appareils', undefined, undefined, 460) },
  { file: '4 - Contrats/images/liste-des-contrats.png', take: list('Contrats') },
  { file: '4 - Contrats/images/fiche-contrat.png', take: sheet('Contrats', undefined, undefined, 520) },
  { file: '4 - Contrats/images/contrat-collectif.png', take: sheet('Contrats collectifs', undefined, undefined, 460) },
  { file: '5 - Planning et rendez-vous/images/liste-des-rendez-vous.png', take: list('Rendez-vous') },
  {
    file: '5 - Planning et rendez-vous/images/ajouter-un-filtre.png',
    async take({ page }) {
      await page.getByPlaceholder('Ajouter un filtre...').first().click();
      await page.getByText('Filtres prédéfinis', { exact: true }).first().waitFor();
      await still(page);
      return band(390);
    },
  },
  { file: '5 - Planning et rendez-vous/images/fiche-appel.png', take: sheet('Appels', undefined, undefined, 420) },
  { file: '5 - Planning et rendez-vous/images/fiche-rendez-vous.png', take: sheet('Rendez-vous', undefined, undefined, 560) },
  {
    file: '5 - Planning et rendez-vous/images/planning-du-jour.png',
    async take({ page }) {
      await openModule(page, 'Planning');
      await page.getByText('Catherine Vincent', { exact: true }).first().waitFor();
      await still(page);
      return band(560);
    },
  },
  {
    file: '5 - Planning et rendez-vous/images/rendez-vous-selectionne.png',
    async take({ page }) {
      await page.getByText('Laurent Nicolas', { exact: true }).first().click();
      await still(page);
      return band(560);
    },
  },
  {
    file: '5 - Planning et rendez-vous/images/rendez-vous-sans-date.png',
    async take({ page }) {
      await page.getByRole('tab', { name: /Sans date/ }).click();
      await still(page);
      return band(560);
    },
  },
  { file: '6 - Devis/images/fiche-devis.png', take: sheet('Devis', 'D2026900', undefined, 480) },
  {
    file: '6 - Devis/images/lignes-du-devis.png',
    async take({ page }) {
      await page.getByRole('button', { name: 'Lignes du devis' }).first().click();
      await still(page);
      return band(760);
    },
  },
  {
    file: '6 - Devis/images/commandes-du-devis.png',
    async take({ page }) {
      // The lines drawer the shot before opened stays open: its banner carries the commands and the totals.
      await openSheet(page, 'Devis', 'D2026900');
      const commands = page.locator('[aria-label="Envoyer par email"]:visible, [title="Envoyer par email"]:visible').first();
      const box = await commands.boundingBox();
      if (!box) throw new Error('no commands');
      return band(box.height + 48, Math.max(0, box.y - 24));
    },
  },
  {
    file: '6 - Devis/images/generer-les-achats.png',
    async take({ page }) {
      await openSheet(page, 'Devis', 'D2026900');
      await page.locator('[title="Générer achats"]:visible, [aria-label="Générer achats"]:visible').first().click();
      const dialog = page.getByRole('dialog').last();
      await dialog.waitFor();
      await still(page);
      return dialog;
    },
  },
  {
    file: '9 - Impression et états/images/apercu-d-un-devis.png',
    async take({ page }) {
      await openModule(page, 'Devis');
      await page.locator('td[data-row-index]:visible').filter({ hasText: 'D2026900' }).first().click();
      await page.locator('[aria-label="Aperçu live"]:visible, [title="Aperçu live"]:visible').first().click();
      await page.getByText('Revenir à 100 %').or(page.getByTitle('Revenir à 100 %')).first().waitFor().catch(() => {});
      await still(page);
      await page.waitForTimeout(1500);
      return band(700);
    },
  },
  {
    file: '9 - Impression et états/images/imprimer-la-selection.png',
    async take({ page }) {
      await openModule(page, 'Devis');
      await page.locator('td[data-row-index="0"][data-column-index="0"]').first().click();
      await page.locator('td[data-row-index="2"][data-column-index="0"]').first().click({ modifiers: ['Shift'] });
      return dialogOf(page, 'Aperçu live');
    },
  },
  {
    file: '9 - Impression et états/images/apercu-d-un-etat.png',
    async take({ page }) {
      await page.getByRole('dialog').last().getByText('Liste des devis', { exact: true }).first().click();
      await page.getByText('Aperçu —', { exact: false }).first().waitFor();
      await still(page);
      await page.waitForTimeout(1500);
      return band(700);
    },
  },
  { file: '6 - Devis/images/fiche-chantier.png', take: sheet('Chantiers', undefined, undefined, 680) },
  { file: '3 - Sites et appareils/images/fiche-residence.png', take: sheet('Résidences', undefined, undefined, 460) },
  { file: '7 - Factures/images/liste-des-factures.png', take: list('Factures') },
  { file: '7 - Factures/images/fiche-facture.png', take: sheet('Factures', undefined, undefined, 480) },
  { file: '7 - Factures/images/fiche-bon-de-livraison.png', take: sheet('Bons de livraison', undefined, undefined, 420) },
  {
    file: '9 - Impression et états/images/rapport-de-tva.png',
    async take({ page }) {
      await openModule(page, 'Factures');
      await page.locator('td[data-row-index="0"][data-column-index="0"]').first().click();
      await page.locator('td[data-row-index="3"][data-column-index="0"]').first().click({ modifiers: ['Shift'] });
      const chooser = await dialogOf(page, 'Aperçu live');
      await chooser.getByRole('button', { name: 'T.V.A. Factures', exact: true }).click();
      const report = page.locator('.preview-pages-wrapper');
      await report.getByText('Total général', { exact: true }).waitFor();
      await still(page);
      return band(420);
    },
  },
  { file: '8 - Encaissements/images/liste-des-encaissements.png', take: list('Encaissements') },
  { file: '8 - Encaissements/images/fiche-encaissement.png', take: sheet('Encaissements', undefined, undefined, 420) },
  {
    file: '8 - Encaissements/images/repartition-encaissement.png',
    async take({ page }) {
      await sheetTab(page, 'dispatch');
      return band(420);
    },
  },
  { file: '8 - Encaissements/images/fiche-remise-en-banque.png', take: sheet('Remises en banque', undefined, undefined, 460) },
  { file: '12 - Articles et stock/images/fiche-article.png', take: sheet('Articles', undefined, undefined, 520) },
  { file: '12 - Articles et stock/images/fiche-mouvement.png', take: sheet('Mouvements', undefined, undefined, 380) },
  { file: '13 - Achats/images/liste-des-achats.png', take: list('Achats') },
  { file: '13 - Achats/images/fiche-commande-fournisseur.png', take: sheet('Commandes fournisseurs', undefined, undefined, 460) },
  { file: '13 - Achats/images/fiche-facture-fournisseur.png', take: sheet('Factures fournisseurs', undefined, undefined, 360) },
  { file: '14 - Techniciens/images/fiche-technicien.png', take: sheet('Techniciens', undefined, undefined, 460) },
  { file: '14 - Techniciens/images/fiche-indisponibilite.png', take: sheet('Indisponibilités techniciens', undefined, undefined, 320) },
  { file: '10 - Paramètres/images/fiche-agence.png', take: sheet('Agences', undefined, undefined, 420) },
  { file: '11 - Outils/images/page-des-outils.png', take: list('Outils', 520) },
  {
    file: '15 - Documentation/images/la-documentation.png',
    async take({ page }) {
      await openBoxModule(page, 'Dev & test', 'Documentation');
      const guide = page.getByTestId('documentation-viewer');
      await guide.getByPlaceholder('Rechercher un document...').fill('client');
      await guide.locator('[data-doc]').filter({ hasText: 'Créer un client' }).first().locator('[role=button]').first().click();
      await still(page);
      return band(560);
    },
  },
  {
    file: '15 - Documentation/images/les-documents-des-regles.png',
    async take({ page }) {
      await openBoxModule(page, 'Dev & test', 'Use Cases');
      const viewer = page.getByTestId('ucl-viewer');
      await viewer.getByPlaceholder('Rechercher un Use Case...').fill('devis 063');
      await viewer.locator('[role=button]').filter({ hasText: 'Quotation Recalc Totals Recursive' }).first().click();
      await still(page);
      return band(560);
    },
  },
  { file: '10 - Paramètres/images/page-des-parametres.png', take: list('Paramètres', 520) },
  {
    file: '15 - Documentation/images/graphe-des-relations.png',
    async take({ page }) {
      await openBoxModule(page, 'Dev & test', 'Graphe des relations');
      await page.getByText('Entité racine', { exact: true }).first().waitFor();
      await still(page);
      return band(480);
    },
  },
];
