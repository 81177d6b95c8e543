import i18next from 'i18next';

const LOCALES: Record<string, string> = { fr: 'fr-FR', en: 'en-GB', es: 'es-ES' };

/** The Intl locale of the interface language (French when none is set). */
export function interfaceLocale(): string {
  const language = (i18next.resolvedLanguage ?? i18next.language ?? 'fr').slice(0, 2);
  return LOCALES[language] ?? LOCALES.fr!;
}
