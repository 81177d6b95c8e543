import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { initI18n } from '../../kit/texts/i18n';
import { INTERFACE_NAMESPACES } from '../../kit/texts/interfaceNamespaces';
import { INTERFACE_TEXTS } from './interfaceTexts';
import { LANGUAGE_STORAGE_KEY } from '../../kit/texts/languages';
import { pickStartLanguage } from '../../kit/texts/pickStartLanguage';
import { syncCoreLanguage } from './syncCoreLanguage';

function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return { getItem: (k: string) => data.get(k) ?? null, setItem: (k: string, v: string) => void data.set(k, v), data };
}

describe('start language', () => {
  it.each([
    { candidates: [null, 'de-DE', 'en-US'], language: 'en' },
    { candidates: [null, 'fr-CA', 'es'], language: 'es' },
    { candidates: [null, 'es-MX'], language: 'es' },
    { candidates: [null], language: 'fr' },
    { candidates: [null, 'de', 'it-IT'], language: 'fr' },
    { candidates: ['es', 'en-US', 'fr'], language: 'es' },
    { candidates: ['de', 'en-GB'], language: 'en' },
    { candidates: ['', 'pt-BR', 'EN'], language: 'fr' },
  ])('$candidates gives $language', ({ candidates, language }) => {
    expect(pickStartLanguage(candidates)).toBe(language);
  });

  it('declares the page in the interface language, from the start and at every change', async () => {
    const root = { lang: 'en' };
    const i18n = await initI18n(i18next.createInstance(), { lng: 'fr', storage: null, root });
    expect(root.lang).toBe('fr');
    await i18n.changeLanguage('es');
    expect(root.lang).toBe('es');
    await i18n.changeLanguage('en');
    expect(root.lang).toBe('en');
  });

  it('stores the start language and every change, and a new page starts in the stored one', async () => {
    const storage = memoryStorage();
    const first = await initI18n(i18next.createInstance(), { storage, browserLanguages: ['de-DE', 'en-US'] });
    expect(first.language).toBe('en');
    expect(storage.data.get(LANGUAGE_STORAGE_KEY)).toBe('en');
    await first.changeLanguage('es');
    expect(storage.data.get(LANGUAGE_STORAGE_KEY)).toBe('es');
    const reloaded = await initI18n(i18next.createInstance(), { storage, browserLanguages: ['en-US'] });
    expect(reloaded.language).toBe('es');
    expect(reloaded.t('tabs:windowLimit.close')).toBe('Cerrar esta pestaña');
  });
});

describe('interface texts', () => {
  it('declares 66 namespaces, and every table namespace is one of them', async () => {
    expect(new Set(INTERFACE_NAMESPACES).size).toBe(66);
    for (const table of Object.values(INTERFACE_TEXTS))
      for (const namespace of Object.keys(table)) expect(INTERFACE_NAMESPACES).toContain(namespace);
    const i18n = await initI18n(i18next.createInstance(), { lng: 'fr', storage: null });
    for (const namespace of INTERFACE_NAMESPACES) expect(i18n.options.ns).toContain(namespace);
    expect(i18n.options.defaultNS).toBe('auth');
  });

  it.each([
    { lng: 'fr', count: 1, key: 'open', text: '1 onglet ouvert' },
    { lng: 'fr', count: 0, key: 'open', text: '0 onglet ouvert' },
    { lng: 'fr', count: 2, key: 'open', text: '2 onglets ouverts' },
    { lng: 'en', count: 1, key: 'hidden', text: '1 hidden tab' },
    { lng: 'en', count: 0, key: 'hidden', text: '0 hidden tabs' },
    { lng: 'es', count: 4, key: 'hidden', text: '4 pestañas ocultas' },
  ])('plural of dropdown.$key with $count in $lng', async ({ lng, count, key, text }) => {
    const i18n = await initI18n(i18next.createInstance(), { lng: lng as 'fr', storage: null });
    expect(i18n.t(`tabs:dropdown.${key}`, { count })).toBe(text);
  });

  it('shows the French text of a key that English and Spanish lack, then the default, then the key', async () => {
    const i18n = await initI18n(i18next.createInstance(), { lng: 'en', storage: null });
    i18n.addResourceBundle('fr', 'navigationBoard', { navigation: { onlyFrench: 'Seulement en français' } }, true, true);
    expect(i18n.t('navigationBoard:navigation.onlyFrench')).toBe('Seulement en français');
    expect(i18n.t('themeBuilder:title', { defaultValue: 'Editeur de theme' })).toBe('Editeur de theme');
    expect(i18n.t('tabs:nothing.here')).toBe('nothing.here');
  });
});

describe('a language change and the cached records', () => {
  useNodeCore(['vat']);

  it('rebuilds the validation messages shown in the new language', async () => {
    const i18n = await initI18n(i18next.createInstance(), { lng: 'fr', storage: null });
    const stop = syncCoreLanguage(i18n);
    try {
      await i18n.changeLanguage('fr');
      const vat = getStoreByName('vat')!;
      const id = vat.createItemLocally({ Vat1: 150 });
      vat.revalidateItem(id);
      const french = JSON.stringify(vat.mirror.validationState.get(id));
      expect(french).toMatch(/Taux/);
      await i18n.changeLanguage('en');
      const english = JSON.stringify(vat.mirror.validationState.get(id));
      expect(english).not.toBe(french);
      expect(english).toMatch(/must|field/i);
    } finally {
      stop();
      await i18n.changeLanguage('fr');
    }
  });
});
