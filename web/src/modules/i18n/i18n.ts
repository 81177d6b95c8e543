// The page's translation service and the tables it holds: the interface texts of the 65
// namespaces, and the tables the core embeds (core/data/labels) under "entities", "enums",
// "validation" and "access" (why a field or an action is locked). French is the default and
// the fallback language: a key missing in English or Spanish shows in French.
import i18next, { type i18n } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { ACCESS_MESSAGES } from '../../generated/access';
import { LABEL_LANGUAGES, LABEL_TABLES } from '../../generated/labels';
import { INTERFACE_NAMESPACES } from './interfaceNamespaces';
import { registerInterfaceTexts } from './interfaceTexts';
import { DEFAULT_LANGUAGE, LANGUAGE_STORAGE_KEY, SUPPORTED_LANGUAGES, type SupportedLanguage } from './languages';
import { pickStartLanguage } from './pickStartLanguage';

export { DEFAULT_LANGUAGE, LANGUAGE_STORAGE_KEY, SUPPORTED_LANGUAGES, type SupportedLanguage };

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
  /** A language to start in instead of the stored or browser one. */
  lng?: SupportedLanguage;
  /** Where the choice is read and written (the page's local storage by default). */
  storage?: Pick<Storage, 'getItem' | 'setItem'> | null;
  /** The browser's preferred languages, in order (navigator.languages by default). */
  browserLanguages?: readonly string[];
}

function pageStorage(): Pick<Storage, 'getItem' | 'setItem'> | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

function readStored(storage: Pick<Storage, 'getItem'> | null): string | null {
  try {
    return storage?.getItem(LANGUAGE_STORAGE_KEY) ?? null;
  } catch {
    return null;
  }
}

/**
 * Initialises the translation service in the start language (the stored choice, then the
 * browser's languages, else French), remembers that choice and every later change, and
 * registers the tables. Texts are inserted without escaping: React escapes.
 */
export async function initI18n(instance: i18n = i18next, options: InitOptions = {}): Promise<i18n> {
  const storage = options.storage === undefined ? pageStorage() : options.storage;
  const browser = options.browserLanguages ?? (typeof navigator === 'undefined' ? [] : (navigator.languages ?? [navigator.language]));
  const lng = options.lng ?? pickStartLanguage([readStored(storage), ...browser]);
  const remember = (code: string) => {
    try {
      storage?.setItem(LANGUAGE_STORAGE_KEY, code);
    } catch {
      // A page without storage keeps the language for this run only.
    }
  };
  instance.on('languageChanged', remember);
  await instance.use(initReactI18next).init({
    lng,
    fallbackLng: DEFAULT_LANGUAGE,
    supportedLngs: [...SUPPORTED_LANGUAGES],
    nonExplicitSupportedLngs: false,
    load: 'languageOnly',
    ns: [...INTERFACE_NAMESPACES],
    defaultNS: 'auth',
    resources: {},
    interpolation: { escapeValue: false },
    returnNull: false,
  });
  registerEntityLabels(instance);
  registerValidationMessages(instance);
  registerAccessMessages(instance);
  registerInterfaceTexts(instance);
  return instance;
}
