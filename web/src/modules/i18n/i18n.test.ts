import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import { LABEL_LANGUAGES, LABEL_TABLES, type LabelTree } from '../../generated/labels';
import { initI18n, loadScreenTexts } from '../../kit/texts/i18n';
import { INTERFACE_TEXTS } from './interfaceTexts';

function leafKeys(node: LabelTree, prefix = ''): string[] {
  return Object.entries(node).flatMap(([key, value]) =>
    typeof value === 'string' ? [`${prefix}${key}`] : leafKeys(value, `${prefix}${key}.`),
  );
}

describe('label tables in i18next', () => {
  it('answers entity names, enumeration and validation keys in the chosen language', async () => {
    const i18n = await initI18n(i18next.createInstance(), { lng: 'fr' });
    expect(i18n.t('entities:client._label')).toBe('Client');
    expect(i18n.t('enums:lineType.O')).toBe('Ouvrage');
    // Field labels are the core's to give: the page's tables do not carry them.
    expect(i18n.exists('entities:client.ClientTypeId')).toBe(false);
    // Values go in unescaped.
    expect(i18n.t('validation:REQUIRED', { fieldLabel: "Main d'œuvre" })).toBe("Le champ Main d'œuvre est obligatoire");
    expect(i18n.t('validation:custom.client.entityRequired')).toBe(
      'Le client doit être une personne physique ou une personne morale',
    );

    await i18n.changeLanguage('es');
    expect(i18n.t('entities:paymentReceipt._label')).toBe('Cobro');
    expect(i18n.t('validation:MIN_VALUE', { fieldLabel: 'Tasa', min: 0 })).toBe(
      'El campo Tasa debe ser mayor o igual a 0',
    );
  });

  it('answers the lock reason texts under "access"', async () => {
    const i18n = await initI18n(i18next.createInstance(), { lng: 'fr' });
    expect(i18n.t('access:locks.common.champCalcule')).toBe('Calculé automatiquement');
    expect(i18n.t('access:NOT_LOADED_HERE')).toBe('Ouvrez la fiche pour modifier ce champ');
    await i18n.changeLanguage('es');
    expect(i18n.t('access:locks.common.champCalcule')).toBe('Calculado automáticamente');
  });

  it('starts with the shell\'s namespaces only when asked, and fetches the screens\' with the first screen, in the language then chosen', async () => {
    const i18n = await initI18n(i18next.createInstance(), { lng: 'en', startOnly: true });
    expect(i18n.t('auth:title')).toBe(INTERFACE_TEXTS.en.auth.title);
    expect(i18n.exists('entities:client._label')).toBe(true);
    expect(i18n.exists('articleSheet:title.newArticle')).toBe(false);
    await loadScreenTexts(i18n);
    expect(i18n.t('articleSheet:title.newArticle')).toBe(INTERFACE_TEXTS.en.articleSheet.title.newArticle);
    await i18n.changeLanguage('es');
    expect(i18n.t('articleSheet:title.newArticle')).toBe(INTERFACE_TEXTS.es.articleSheet.title.newArticle);
  });

  it('falls back to French for a language it does not have', async () => {
    const i18n = await initI18n(i18next.createInstance(), { lng: 'fr' });
    await i18n.changeLanguage('de');
    expect(i18n.t('entities:paymentReceipt._label')).toBe('Encaissement');
  });

  it('holds the same keys in every language', () => {
    const french = leafKeys(LABEL_TABLES.fr as unknown as LabelTree).sort();
    expect(french.length).toBeGreaterThan(2000);
    for (const language of LABEL_LANGUAGES)
      expect(leafKeys(LABEL_TABLES[language] as unknown as LabelTree).sort(), language).toEqual(french);
  });

  it('holds the same interface texts in every language, none empty', () => {
    const french = leafKeys(INTERFACE_TEXTS.fr as unknown as LabelTree).sort();
    for (const [language, table] of Object.entries(INTERFACE_TEXTS)) {
      expect(leafKeys(table as unknown as LabelTree).sort(), language).toEqual(french);
      const texts = JSON.stringify(table).match(/"[^"]*":""/g);
      expect(texts, language).toBeNull();
    }
  });

  it('answers the interface texts by namespace', async () => {
    const i18n = await initI18n(i18next.createInstance(), { lng: 'fr' });
    expect(i18n.t('auth:forgotPassword.successMessage', { email: "o'neil@x.fr" })).toBe(
      "Un email a été envoyé à o'neil@x.fr. Cliquez sur le lien reçu pour choisir un nouveau mot de passe.",
    );
    await i18n.changeLanguage('en');
    expect(i18n.t('sidebar:switchCustomer.confirm')).toBe('Confirm');
  });
});
