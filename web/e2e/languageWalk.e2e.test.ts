// Eleven screens of the demo company (eight lists, the navigation board, two sheets) walked in English and in Spanish, in Debian's Chromium against
// the devserver: no screen shows a French word of the interface (the company's own records,
// written in French, are its data and may). With VORLANE_SCREENS_DIR set, a screenshot of each
// screen goes there.
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';

const shots = process.env.VORLANE_SCREENS_DIR;

let workspace: ScreensWorkspace;
let page: Page;
beforeAll(async () => {
  workspace = await openScreensWorkspace();
  page = workspace.page;
  await page.setViewportSize({ width: 1500, height: 900 });
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

type W = ScreensWindow & { screens: { setLanguage(language: string): Promise<unknown>; firstId(endpoint: string): Promise<string | null> } };

/** The lists and sheets walked, each waited for by what it draws once its records are there. */
const SCREENS: { name: string; open: (page: Page) => Promise<void> }[] = [
  ...['clients', 'quotations', 'invoices', 'articles', 'appointments', 'contracts', 'supplierOrders', 'movements'].map((tabId) => ({
    name: tabId,
    open: async (p: Page) => {
      await p.evaluate((id) => (globalThis as W).screens.openTabById(id), tabId);
      await p.locator('[data-testid="generic-list-page"] td[data-item-id]').first().waitFor();
    },
  })),
  {
    name: 'navigation board',
    open: async (p: Page) => {
      await p.evaluate(() => (globalThis as W).screens.openTabById('navigation-board'));
      await p.locator('[data-module]').first().waitFor();
    },
  },
  ...['quotation', 'article'].map((endpoint) => ({
    name: `${endpoint} sheet`,
    open: async (p: Page) => {
      const id = await p.evaluate((e) => (globalThis as W).screens.firstId(e), endpoint);
      await p.evaluate(([e, i]) => (globalThis as W).screens.openSheet(e!, i!), [endpoint, id] as const);
      await p.locator(`[data-entity-sheet="${endpoint}-${id}"]`).waitFor();
    },
  })),
];

// Interface words of the French tables that the English and Spanish screens must not show (none
// of them is a word of the demo company's records or of the other two languages).
const FRENCH_WORDS = `Nom Libellé Libelle Réglé Regle Réf Société Societe Aperçu Réduire Étendre Enregistrer Rechercher
  Supprimer Ajouter Annuler Aucun sur Fermer Nouveau Nouvelle Filtrer Filtres Référence Montant Fournisseur Utilisateur
  Chargement Désignation Quantité Prix Remise Acompte Commande Payeur Ville Immeuble TTC HT État Année Mois Semaine Oui
  Échéance Règlement Technicien Devis Facture Factures Rendez-vous Contrat Contrats Mouvement Mouvements Commercial
  Numéro Adresse Téléphone Courriel Sélectionner Valider Modifier Dupliquer Imprimer Envoyer Résultat Aller`.split(/\s+/);

/** The French words of the list in a screen's text, each with what surrounds it. */
function frenchIn(text: string): string[] {
  const found: string[] = [];
  for (const word of FRENCH_WORDS) {
    const at = new RegExp(`(?<![\\p{L}\\p{N}])${word.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}(?![\\p{L}\\p{N}])`, 'u').exec(text);
    if (at) found.push(`${word} in "${text.slice(Math.max(0, at.index - 20), at.index + word.length + 20).replace(/\s+/g, ' ')}"`);
  }
  return found;
}

/** What the active tab shows: its text, and the titles and placeholders of its elements. */
async function screenText(p: Page): Promise<string> {
  return p.evaluate(() => {
    const panel = [...document.querySelectorAll('[role="tabpanel"]')].find((e) => e.checkVisibility()) ?? document.body;
    const attributes = [...panel.querySelectorAll('[title], [placeholder], [aria-label]')].flatMap((e) =>
      ['title', 'placeholder', 'aria-label'].map((a) => e.getAttribute(a) ?? ''),
    );
    return [(panel as HTMLElement).innerText, ...attributes].join('\n');
  });
}

describe('the screens in English and in Spanish', () => {
  it.each(['en', 'es'])('show no French word in %s', async (language) => {
    await page.evaluate((l) => (globalThis as W).screens.setLanguage(l), language);
    try {
      const found: Record<string, string[]> = {};
      for (const screen of SCREENS) {
        await screen.open(page);
        const french = frenchIn(await screenText(page));
        if (french.length) found[screen.name] = french;
        if (shots) await page.screenshot({ path: path.join(shots, `walk-${language}-${screen.name.replace(/ /g, '-')}.png`) });
      }
      expect(found).toEqual({});
    } finally {
      await page.evaluate(() => (globalThis as W).screens.setLanguage('fr'));
    }
  });

  it('names a client\'s personality again in Spanish on a sheet opened in English', async () => {
    const id = await page.evaluate(() => (globalThis as W).screens.firstId('client'));
    await page.evaluate(() => (globalThis as W).screens.setLanguage('en'));
    try {
      await page.evaluate((i) => (globalThis as W).screens.openSheet('client', i!), id);
      const sheet = page.locator(`[data-entity-sheet="client-${id}"]`);
      await expect.poll(() => sheet.innerText()).toMatch(/Physical Entity|Legal Entity/);
      await page.evaluate(() => (globalThis as W).screens.setLanguage('es'));
      await expect.poll(() => sheet.innerText()).toMatch(/Persona física|Persona jurídica/);
      expect(await sheet.innerText()).not.toMatch(/Physical Entity|Legal Entity/);
    } finally {
      await page.evaluate(() => (globalThis as W).screens.setLanguage('fr'));
    }
  });

  it('finds the words of its list where French is shown', async () => {
    await SCREENS.find((s) => s.name === 'quotations')!.open(page);
    expect(frenchIn(await screenText(page)).map((f) => f.split(' ')[0])).toEqual(expect.arrayContaining(['Nom', 'Libellé', 'Réglé', 'Réf']));
  });
});

type Box = { left: number; right: number; top: number; bottom: number };
const box = (p: Page, selector: string) =>
  p.locator(selector).first().evaluate((e): Box => {
    const r = e.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
  });

describe('texts that do not fit', () => {
  it('cuts a long Spanish label of the quotation sheet with an ellipsis, the sheet never wider than its tab', async () => {
    await page.evaluate(() => (globalThis as W).screens.setLanguage('es'));
    try {
      const id = await page.evaluate(() => (globalThis as W).screens.firstId('quotation'));
      await page.evaluate((i) => (globalThis as W).screens.openSheet('quotation', i!), id);
      const sheet = `[data-entity-sheet="quotation-${id}"]`;
      const acceptance = `${sheet} [data-field="FinancingAcceptanceDate"] .field-floating-label`;
      const reference = `${sheet} [data-field="FinancingReference"] .field-floating-label`;
      await page.locator(acceptance).first().waitFor();
      await page.locator(acceptance).first().scrollIntoViewIfNeeded();
      const label = await page.locator(acceptance).first().evaluate((e) => ({
        title: e.getAttribute('title'),
        cut: e.scrollWidth > e.clientWidth,
        ellipsis: getComputedStyle(e).textOverflow,
      }));
      expect(label).toEqual({ title: 'Fecha de aceptación de la financiación', cut: true, ellipsis: 'ellipsis' });
      expect((await box(page, acceptance)).right).toBeLessThanOrEqual((await box(page, reference)).left);
      // Nothing in the sheet reaches past its tab: no sideways scrolling.
      const wider = await page.locator(sheet).evaluate((root) => {
        const panel = root.closest('[role="tabpanel"]') ?? root;
        // A table's grid scrolls its columns sideways by design.
        return [panel, ...panel.querySelectorAll('*')]
          .filter((e) => !e.closest('[data-table-grid]'))
          .filter((e) => ['auto', 'scroll'].includes(getComputedStyle(e).overflowX) && e.scrollWidth > e.clientWidth + 1)
          .map((e) => `${e.tagName.toLowerCase()}.${e.className}`.slice(0, 80));
      });
      expect(wider).toEqual([]);
      if (shots) await page.screenshot({ path: path.join(shots, 'quotation-sheet-es.png') });
    } finally {
      await page.evaluate(() => (globalThis as W).screens.setLanguage('fr'));
    }
  });

  it('cuts a filter of 10,000 characters with an ellipsis, its "×" shown; the empty list says so on page 1 of 1', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('clients'));
    const list = page.locator('[data-testid="generic-list-page"][data-endpoint="client"]');
    await list.locator('td[data-item-id]').first().waitFor();
    const long = 'X'.repeat(10_000);
    // A reference of 10,000 characters, typed in the filter bar.
    const builder = list.locator('[data-filter-builder]');
    await builder.locator('> input').click();
    await builder.locator('[data-filter-step="field"] button', { hasText: /^Référence/ }).first().click();
    const operator = builder.locator('[data-filter-step="operator"] button').first();
    if (await operator.isVisible()) await operator.click();
    await builder.locator('> input').fill(long);
    await builder.locator('> input').press('Enter');
    const chip = list.locator('[data-filter-chip="reference"]');
    await chip.waitFor();
    const toolbar = await builder.evaluate((e) => e.parentElement!.getBoundingClientRect().right);
    const chipBox = await chip.evaluate((e) => e.getBoundingClientRect().right);
    const remove = chip.locator('button');
    const removeBox = await remove.evaluate((e) => {
      const r = e.getBoundingClientRect();
      return { width: r.width, right: r.right };
    });
    expect(chipBox).toBeLessThanOrEqual(toolbar);
    expect(removeBox.width).toBeGreaterThan(0);
    expect(removeBox.right).toBeLessThanOrEqual(chipBox);
    const value = await chip.locator('[data-filter-chip-value]').evaluate((e) => ({ cut: e.scrollWidth > e.clientWidth, ellipsis: getComputedStyle(e).textOverflow }));
    expect(value).toEqual({ cut: true, ellipsis: 'ellipsis' });
    expect(await chip.getAttribute('title')).toContain(long);
    if (shots) await page.screenshot({ path: path.join(shots, 'long-filter-chip.png') });

    await list.locator('[data-table-empty]').waitFor();
    expect(await list.locator('td[data-item-id]').count()).toBe(0);
    expect(await list.locator('[data-table-empty]').textContent()).toBe('Aucun résultat');
    expect(await list.locator('[data-page-label]').textContent()).toBe('Page 1 sur 1');
    if (shots) await page.screenshot({ path: path.join(shots, 'empty-list.png') });
    await remove.click();
    await list.locator('td[data-item-id]').first().waitFor();
  });
});
