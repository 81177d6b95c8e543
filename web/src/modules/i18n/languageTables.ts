// Every text table of one language (the interface texts, the entity names, enumeration and
// validation labels the core embeds, the lock reasons), fetched the first time the language is
// needed: the page's first load carries the start language and French, the fallback, only.
// Field labels are not among them: the page reads them from the core (`getFieldLabel`).
import type { BackendModule, ReadCallback } from 'i18next';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from './languages';

type Tables = Readonly<Record<string, object>>;
type Json = Promise<{ default: object }>;

const SOURCES: Record<SupportedLanguage, () => [labels: Json, access: Json, texts: Json]> = {
  fr: () => [import('../../generated/pageLabels.fr.json'), import('../../../../core/data/labels/access.fr.json'), import('../../../../core/data/labels/interface.fr.json')],
  en: () => [import('../../generated/pageLabels.en.json'), import('../../../../core/data/labels/access.en.json'), import('../../../../core/data/labels/interface.en.json')],
  es: () => [import('../../generated/pageLabels.es.json'), import('../../../../core/data/labels/access.es.json'), import('../../../../core/data/labels/interface.es.json')],
};

const loaded = new Map<SupportedLanguage, Promise<Tables>>();

/** The namespaces of one language: the interface's, then "entities", "enums", "validation" and "access". */
export function languageTables(language: SupportedLanguage): Promise<Tables> {
  let tables = loaded.get(language);
  if (!tables) {
    tables = Promise.all(SOURCES[language]()).then(([labels, access, texts]) => ({ ...texts.default, ...labels.default, access: access.default }));
    // A fetch that failed is tried again by the next change to that language.
    tables.catch(() => loaded.delete(language));
    loaded.set(language, tables);
  }
  return tables;
}

const isSupported = (language: string): language is SupportedLanguage => (SUPPORTED_LANGUAGES as readonly string[]).includes(language);

/** Hands i18next each namespace of a language as it asks for it (at start, and on a change of language). */
export const languageTablesBackend: BackendModule = {
  type: 'backend',
  init() {},
  read(language: string, namespace: string, callback: ReadCallback) {
    if (!isSupported(language)) return callback(null, {});
    languageTables(language).then(
      (tables) => callback(null, (tables[namespace] ?? {}) as Record<string, unknown>),
      (error: unknown) => callback(error instanceof Error ? error : new Error(String(error)), false),
    );
  },
};
