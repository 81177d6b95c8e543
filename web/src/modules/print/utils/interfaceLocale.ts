import i18next from 'i18next';

/** The locale the reports format numbers in: the interface's current language, French before start-up. */
export function interfaceLocale(): string {
  return i18next.language || 'fr';
}
