// The page's translation service and the label tables it holds: the same tables the core
// embeds (core/data/labels), registered as i18next resources under the namespaces
// "entities", "enums", "validation" and "access" (why a field or an action is locked).
// French is the default and the fallback language.
import i18next, { type i18n } from 'i18next';
import LanguageDetector from 'i18next-browser-languagedetector';
import { initReactI18next } from 'react-i18next';
import { ACCESS_MESSAGES } from '../../generated/access';
import { LABEL_LANGUAGES, LABEL_TABLES } from '../../generated/labels';
import { registerInterfaceTexts } from './interfaceTexts';

export const SUPPORTED_LANGUAGES = ['fr', 'en', 'es'] as const;
export type SupportedLanguage = (typeof SUPPORTED_LANGUAGES)[number];
export const DEFAULT_LANGUAGE: SupportedLanguage = 'fr';
/** Where the chosen language is remembered in browser storage. */
export const LANGUAGE_STORAGE_KEY = 'vorlane-language';

/** Adds every entity label table and both enumeration tables, one registration each, merged deeply. */
export function registerEntityLabels(instance: i18n = i18next): void {
  for (const language of LABEL_LANGUAGES) {
    const { entities, enums } = LABEL_TABLES[language];
    for (const [endpoint, table] of Object.entries(entities))
      instance.addResourceBundle(language, 'entities', { [endpoint]: table }, true, true);
    for (const [name, table] of Object.entries(enums))
      instance.addResourceBundle(language, 'enums', { [name]: table }, true, true);
  }
}

/** Adds the validation message tables. */
export function registerValidationMessages(instance: i18n = i18next): void {
  for (const language of LABEL_LANGUAGES)
    instance.addResourceBundle(language, 'validation', LABEL_TABLES[language].validation, true, true);
}

/** Adds the lock reason texts the core names by key. */
export function registerAccessMessages(instance: i18n = i18next): void {
  for (const [language, table] of Object.entries(ACCESS_MESSAGES))
    instance.addResourceBundle(language, 'access', table, true, true);
}

export interface InitOptions {
  /** A language to start in instead of the detected one. */
  lng?: SupportedLanguage;
}

/**
 * Initialises the translation service (the stored choice, then the browser's languages, else
 * French) and registers the label tables. Texts are inserted without escaping: React escapes.
 */
export async function initI18n(instance: i18n = i18next, options: InitOptions = {}): Promise<i18n> {
  await instance
    .use(LanguageDetector)
    .use(initReactI18next)
    .init({
      lng: options.lng,
      fallbackLng: DEFAULT_LANGUAGE,
      supportedLngs: [...SUPPORTED_LANGUAGES],
      load: 'languageOnly',
      resources: {},
      interpolation: { escapeValue: false },
      detection: {
        order: ['localStorage', 'navigator'],
        lookupLocalStorage: LANGUAGE_STORAGE_KEY,
        caches: ['localStorage'],
      },
    });
  registerEntityLabels(instance);
  registerValidationMessages(instance);
  registerAccessMessages(instance);
  registerInterfaceTexts(instance);
  return instance;
}
