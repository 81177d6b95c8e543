// The page's translation service and the tables it holds: the interface texts of the 66
// namespaces, and the tables the core embeds (core/data/labels) under "entities", "enums",
// "validation" and "access" (why a field or an action is locked). French is the default and
// the fallback language: a key missing in English or Spanish shows in French.
import i18next, { type i18n } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { INTERFACE_NAMESPACES } from './interfaceNamespaces';
import { languageTablesBackend } from './languageTables';
import { DEFAULT_LANGUAGE, LANGUAGE_STORAGE_KEY, SUPPORTED_LANGUAGES, type SupportedLanguage } from './languages';
import { pickStartLanguage } from './pickStartLanguage';
import { START_NAMESPACES } from './START_NAMESPACES';

export { DEFAULT_LANGUAGE, LANGUAGE_STORAGE_KEY, SUPPORTED_LANGUAGES, type SupportedLanguage };

/** The namespaces of the tables the core embeds, beside the interface's own. */
const LABEL_NAMESPACES = ['entities', 'enums', 'validation', 'access'] as const;

export interface InitOptions {
  /** A language to start in instead of the stored or browser one. */
  lng?: SupportedLanguage;
  /** Where the choice is read and written (the page's local storage by default). */
  storage?: Pick<Storage, 'getItem' | 'setItem'> | null;
  /** The browser's preferred languages, in order (navigator.languages by default). */
  browserLanguages?: readonly string[];
  /**
   * Only the namespaces of the first load (the shell, the sign-in page, the board): the page's
   * start. The screens' namespaces then come with `loadScreenTexts`. All of them by default.
   */
  startOnly?: boolean;
  /**
   * The element whose `lang` follows the interface language (the page's root element by
   * default): the browser's own controls (a date box's day and month order, spelling) read it.
   */
  root?: { lang: string } | null;
}

/** The interface namespaces of the screens, which a start with `startOnly` leaves for later. */
export const SCREEN_NAMESPACES: readonly string[] = INTERFACE_NAMESPACES.filter((ns) => !START_NAMESPACES.includes(ns));

/**
 * Fetches the screens' interface texts in the current language (and French), once; a tab's
 * screen waits for them before it draws. Namespaces already there are not fetched again.
 */
export function loadScreenTexts(instance: i18n = i18next): Promise<void> {
  return instance.loadNamespaces([...SCREEN_NAMESPACES]);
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
 * browser's languages, else French) once its tables and French's have been fetched, and
 * remembers that choice and every later change; a change of language fetches the new
 * language's tables before it takes effect. Texts are inserted without escaping: React escapes.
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
  const root = options.root === undefined ? (typeof document === 'undefined' ? null : document.documentElement) : options.root;
  if (root) instance.on('languageChanged', (code: string) => void (root.lang = code));
  await instance.use(languageTablesBackend).use(initReactI18next).init({
    lng,
    fallbackLng: DEFAULT_LANGUAGE,
    supportedLngs: [...SUPPORTED_LANGUAGES],
    nonExplicitSupportedLngs: false,
    load: 'languageOnly',
    ns: [...(options.startOnly ? START_NAMESPACES : INTERFACE_NAMESPACES), ...LABEL_NAMESPACES],
    defaultNS: 'auth',
    interpolation: { escapeValue: false },
    returnNull: false,
  });
  return instance;
}
