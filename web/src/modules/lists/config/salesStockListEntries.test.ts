// The list entries of the sales, stock and reference entities: each one's sheet tab title, and
// its toolbar actions with their tooltips (from the sheet's texts) and selection rules.
import i18next from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { loadScreenTexts } from '../../../kit/texts/i18n';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { ENTITY_LIST_CONFIGS } from './ENTITY_LIST_CONFIGS';

useNodeCore(['article']);
beforeAll(async () => {
  await initKitTexts();
  await loadScreenTexts(i18next);
});

const ENTRIES: [string, EntityRecord, string, EntityRecord, string][] = [
  ['article', { Reference: 'R-100', Label: 'Vanne' }, 'R-100 - Vanne', { Reference: 'R-100', Label: '' }, 'R-100'],
  ['articleSupplier', { Name: 'Brunet' }, 'Brunet', { Name: '' }, 'Nouveau fournisseur'],
  ['vehicle', { Designation: 'Kangoo' }, 'Kangoo', {}, 'Nouveau véhicule'],
  ['measurementDevice', { Reference: 'MD-1' }, 'MD-1', {}, 'Nouvel appareil de mesure'],
  ['measurementType', { Label: 'CO' }, 'CO', {}, 'Nouveau type de mesure'],
  ['bottle', { Code: 'B7' }, 'B7', {}, 'Nouvelle bouteille'],
  ['detector', { Label: 'D1' }, 'D1', {}, 'Nouveau détecteur de fuites'],
  ['wasteReceiver', { Name: 'Recyc' }, 'Recyc', {}, 'Nouveau destinataire de déchets'],
  ['bank', { Name: 'Banque du Sud' }, 'Banque du Sud', {}, 'Nouvelle banque'],
  ['bankDeposit', { Date: '2026-03-01' }, '01/03/2026', {}, 'Nouvelle remise'],
  ['call', { Object: 'Fuite' }, 'Fuite', {}, 'Nouvel appel'],
  ['interventionType', { Label: 'Entretien' }, 'Entretien', {}, "Nouveau type d'intervention"],
  ['deviceType', { Label: 'Chaudière' }, 'Chaudière', {}, "Nouveau type d'appareil"],
  ['deviceCategory', { Label: 'Gaz' }, 'Gaz', {}, "Nouvelle catégorie d'appareil"],
  ['invoice', { InvoiceNumber: 'F-9' }, 'F-9', {}, 'Nouvelle facture'],
  ['deliveryNote', { DeliveryNoteNumber: 'BL-2' }, 'BL-2', {}, 'Nouveau bon de livraison'],
  ['paymentReceipt', { Label: 'Chèque 12' }, 'Chèque 12', {}, 'Nouvel encaissement'],
  // The purchase is named by its article as the article store caches it; this one is not cached.
  ['purchase', { ArticleId: '00000000-0000-4000-8000-000000000999' }, 'Nouvel achat', {}, 'Nouvel achat'],
  ['supplierInvoice', { InvoiceNumber: 'FF-3' }, 'FF-3', {}, 'Nouvelle facture fournisseur'],
  ['agency', { Name: 'Nord' }, 'Nord', {}, 'Nouvelle agence'],
  ['company', { Name: 'Vorlane' }, 'Vorlane', {}, 'Nouvelle société'],
  ['supplierOrder', { SupplierOrderNumber: 'CF-8' }, 'CF-8', {}, 'Nouvelle commande'],
  ['typicalEmailContent', { Label: 'Relance' }, 'Relance', {}, "Nouveau modèle d'e-mail"],
];

type Rule = 'one' | 'oneWithId' | 'some' | 'none' | 'never';

const ACTIONS: [string, string, string, Rule][] = [
  ['article', 'duplicate', 'Dupliquer', 'one'],
  ['call', 'createAppointment', 'Créer un rendez-vous', 'one'],
  ['invoice', 'createCreditNote', "Facture d'avoir", 'one'],
  ['invoice', 'allocateCreditNote', "Répartir l'avoir", 'one'],
  ['invoice', 'sendByEmail', 'Envoyer par email', 'some'],
  ['invoice', 'createPaymentReceipt', 'Créer un encaissement', 'one'],
  ['invoice', 'publishChorus', 'Dépôt des factures sur Chorus Pro', 'some'],
  ['invoice', 'queryChorus', 'Interroger Chorus Pro', 'none'],
  ['deliveryNote', 'invoice', 'Facturer', 'some'],
  ['paymentReceipt', 'cancelReceipt', "Annuler l'encaissement", 'never'],
  ['purchase', 'requestPriceQuote', 'Demande de prix', 'none'],
  ['purchase', 'generateSupplierOrders', 'Générer les commandes', 'none'],
  ['purchase', 'replenishStock', 'Réapprovisionner le stock', 'none'],
  ['agency', 'duplicate', 'Dupliquer', 'oneWithId'],
  ['supplierOrder', 'openDocuments', 'Documents', 'one'],
  ['supplierOrder', 'duplicate', 'Dupliquer', 'one'],
  ['supplierOrder', 'receive', 'Réception', 'some'],
];

const row = (n: number, withId = true): EntityRecord => (withId ? { Id: `00000000-0000-4000-8000-00000000000${n}` } : { Id: null });

/** Whether the action is disabled for the given selection, by its own rules (before any lock). */
function disabledFor(endpoint: string, id: string, records: EntityRecord[]): boolean {
  const def = ENTITY_LIST_CONFIGS[endpoint]!.toolbarActions!.find((a) => a.id === id)!;
  const own = typeof def.disabled === 'function' ? def.disabled(records) : def.disabled === true;
  return own || (def.requiresSelection === true && records.length === 0);
}

// Disabled with: nothing selected, one row, one row without id, two rows.
const EXPECTED: Record<Rule, [boolean, boolean, boolean, boolean]> = {
  one: [true, false, false, true],
  oneWithId: [true, false, true, true],
  some: [true, false, false, false],
  none: [false, false, false, false],
  never: [true, true, true, true],
};

describe('sales, stock and reference list entries', () => {
  it('are the 23 entries, each opening a sheet', () => {
    for (const [endpoint] of ENTRIES) expect(ENTITY_LIST_CONFIGS[endpoint]?.sheet, endpoint).toBeTruthy();
    expect(new Set(ENTRIES.map(([e]) => e)).size).toBe(23);
  });

  it.each(ENTRIES)('titles a %s sheet "%s" from %o, else "%s"', (endpoint, filled, title, empty, fallback) => {
    const config = ENTITY_LIST_CONFIGS[endpoint]!;
    expect(config.getSheetTitle(filled)).toBe(title);
    expect(config.getSheetTitle(empty)).toBe(fallback);
  });

  it.each(ENTRIES.filter(([e]) => !ACTIONS.some(([a]) => a === e)))('gives %s no toolbar action of its own', (endpoint) => {
    expect(ENTITY_LIST_CONFIGS[endpoint]!.toolbarActions ?? []).toEqual([]);
  });

  it('titles a purchase by the reference of its cached article', () => {
    const id = '00000000-0000-4000-8000-000000000998';
    getStoreByName('article')!.addItemsToCache([{ Id: id, Reference: 'R-100', Label: 'Vanne' }]);
    expect(ENTITY_LIST_CONFIGS.purchase!.getSheetTitle({ ArticleId: id })).toBe('R-100');
  });

  it('offers exactly the actions of the table, in its order', () => {
    for (const endpoint of new Set(ACTIONS.map(([e]) => e)))
      expect(ENTITY_LIST_CONFIGS[endpoint]!.toolbarActions!.map((a) => a.id)).toEqual(ACTIONS.filter(([e]) => e === endpoint).map(([, id]) => id));
  });

  it.each(ACTIONS)('%s %s reads "%s" and needs %s selected', (endpoint, id, tooltip, rule) => {
    const def = ENTITY_LIST_CONFIGS[endpoint]!.toolbarActions!.find((a) => a.id === id)!;
    expect(def.tooltip).toBe(tooltip);
    const cases = [[], [row(1)], [row(1, false)], [row(1), row(2)]];
    expect(cases.map((records) => disabledFor(endpoint, id, records))).toEqual(EXPECTED[rule]);
  });

  it('draws the agency duplicate in the default button style, the others as ghosts', () => {
    expect(ENTITY_LIST_CONFIGS.agency!.toolbarActions![0]!.variant).toBe('');
    expect(ENTITY_LIST_CONFIGS.invoice!.toolbarActions!.every((a) => a.variant === undefined)).toBe(true);
  });

  it('follows the interface language', async () => {
    await i18next.changeLanguage('en');
    try {
      expect(ENTITY_LIST_CONFIGS.invoice!.toolbarActions!.find((a) => a.id === 'queryChorus')!.tooltip).toBe(i18next.t('invoiceSheet:actions.queryChorus'));
      expect(ENTITY_LIST_CONFIGS.invoice!.toolbarActions![0]!.tooltip).not.toBe("Facture d'avoir");
    } finally {
      await i18next.changeLanguage('fr');
    }
  });
});
