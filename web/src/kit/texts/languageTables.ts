// Every text table of one language, fetched the first time the language is needed: the page's
// first load carries the start language and French, the fallback, only. A language comes in
// two parts: what the first load draws with (the entity names, enumeration and validation
// labels the core embeds, the lock reasons, and the interface namespaces of the shell, the
// sign-in page and the board), then, when a namespace of a screen is first asked for, the
// interface texts of every screen. Field labels are not among them: the page reads them
// from the core (`getFieldLabel`).
import type { BackendModule, ReadCallback } from 'i18next';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from './languages';
import { START_NAMESPACES } from './START_NAMESPACES';

type Tables = Readonly<Record<string, object>>;
type Json = Promise<{ default: object }>;

const START_SOURCES: Record<SupportedLanguage, () => [labels: Json, access: Json, texts: Json]> = {
  fr: () => [import('../../generated/pageLabels.fr.json'), import('../../../../core/data/labels/access.fr.json'), import('virtual:interface-texts/fr/start')],
  en: () => [import('../../generated/pageLabels.en.json'), import('../../../../core/data/labels/access.en.json'), import('virtual:interface-texts/en/start')],
  es: () => [import('../../generated/pageLabels.es.json'), import('../../../../core/data/labels/access.es.json'), import('virtual:interface-texts/es/start')],
};

const SCREEN_SOURCES: Record<SupportedLanguage, () => Json> = {
  fr: () => import('virtual:interface-texts/fr/screens'),
  en: () => import('virtual:interface-texts/en/screens'),
  es: () => import('virtual:interface-texts/es/screens'),
};

const FIRST_PART = new Set(['entities', 'enums', 'validation', 'access', ...START_NAMESPACES]);

const loaded = new Map<string, Promise<Tables>>();

function once(key: string, load: () => Promise<Tables>): Promise<Tables> {
  let tables = loaded.get(key);
  if (!tables) {
    tables = load();
    // A fetch that failed is tried again by the next change to that language.
    tables.catch(() => loaded.delete(key));
    loaded.set(key, tables);
  }
  return tables;
}

/** The first part of a language: its start interface namespaces, then "entities", "enums", "validation" and "access". */
export function languageTables(language: SupportedLanguage): Promise<Tables> {
  return once(`${language}/start`, () =>
    Promise.all(START_SOURCES[language]()).then(([labels, access, texts]) => ({ ...texts.default, ...labels.default, access: access.default })),
  );
}

/** The interface namespaces of every screen in one language. */
export function screenTables(language: SupportedLanguage): Promise<Tables> {
  return once(`${language}/screens`, () => SCREEN_SOURCES[language]().then((texts) => texts.default as Tables));
}

const isSupported = (language: string): language is SupportedLanguage => (SUPPORTED_LANGUAGES as readonly string[]).includes(language);

/** Hands i18next each namespace of a language as it asks for it (at start, on a change of language, and for the first screen). */
export const languageTablesBackend: BackendModule = {
  type: 'backend',
  init() {},
  read(language: string, namespace: string, callback: ReadCallback) {
    if (!isSupported(language)) return callback(null, {});
    (FIRST_PART.has(namespace) ? languageTables(language) : screenTables(language)).then(
      (tables) => callback(null, (tables[namespace] ?? {}) as Record<string, unknown>),
      (error: unknown) => callback(error instanceof Error ? error : new Error(String(error)), false),
    );
  },
};
