// The report chooser's names and the tabs titled from the tables, in the interface language.
import i18next from 'i18next';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { loadScreenTexts } from '../../../kit/texts/i18n';
import { listPageSlots } from '../../lists/state/listPageSlots';
import { livePreviewTitle, openLivePreview } from '../../lists/utils/openLivePreview';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { retitleTabs } from '../../tabs/utils/installTabRetitling';
import { livePreviewLink } from '../../../kit/entitySheet/livePreviewLink';
import { installReports } from './installReports';

useNodeCore([]);
beforeAll(async () => {
  await initKitTexts();
  await loadScreenTexts(i18next);
  installReports();
});
afterEach(async () => {
  await i18next.changeLanguage('fr');
});

const chooser = (endpoint: string) => listPageSlots.templatesOf!(endpoint).selection.map((t) => t.label);

describe('report names in the interface language', () => {
  it.each([
    ['fr', 'Liste des factures', 'T.V.A. Factures', 'Aperçu — Liste des factures'],
    ['en', 'Invoice list', 'VAT on invoices', 'Preview — Invoice list'],
    ['es', 'Lista de facturas', 'IVA de facturas', 'Vista previa — Lista de facturas'],
  ])('%s: the chooser offers %s and %s; the preview tab reads %s', async (language, list, vat, title) => {
    await i18next.changeLanguage(language);
    expect(chooser('invoice')).toEqual(expect.arrayContaining([list, vat]));
    openLivePreview({ kind: 'report', templateId: 'invoice-list', entityType: 'invoice', entityIds: ['i1'] }, list);
    expect(livePreviewTitle()).toBe(title);
  });

  it.each([
    ['planning', 'Planning', 'Planning', 'Planificación'],
    ['navigation-board', 'Tableau de navigation', 'Navigation board', 'Panel de navegación'],
  ])('titles the %s tab again when the language changes', async (tabId, fr, en, es) => {
    useTabsStore.getState().openTab({ id: tabId, title: fr, component: () => null, closable: tabId === 'planning' });
    for (const [language, expected] of [['en', en], ['es', es], ['fr', fr]] as const) {
      await i18next.changeLanguage(language);
      retitleTabs();
      expect(useTabsStore.getState().getTabById(tabId)?.title).toBe(expected);
    }
  });

  it('titles a preview opened from a sheet again when the language changes, not after an earlier list preview', async () => {
    openLivePreview({ kind: 'report', templateId: 'invoice-list', entityType: 'invoice', entityIds: ['i1'] }, 'Liste des factures');
    livePreviewLink().openEntityLivePreview('quotation', 'q1', 'Devis N° D1');
    const title = () => useTabsStore.getState().getTabById('live-preview')?.title;
    expect(title()).toBe('Aperçu — Devis N° D1');
    for (const [language, expected] of [['en', 'Preview — Devis N° D1'], ['es', 'Vista previa — Devis N° D1'], ['fr', 'Aperçu — Devis N° D1']] as const) {
      await i18next.changeLanguage(language);
      retitleTabs();
      expect(title()).toBe(expected);
    }
  });
});
