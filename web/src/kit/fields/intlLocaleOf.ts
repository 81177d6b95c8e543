const LOCALES: Record<string, string> = { fr: 'fr-FR', en: 'en-GB', es: 'es-ES' };

/**
 * The Intl locale of an interface language ("fr", "en-GB", "es"…): France's, Great Britain's
 * (days before months, as every screen writes dates) or Spain's; French for any other.
 */
export function intlLocaleOf(language: string | null | undefined): string {
  return LOCALES[(language ?? 'fr').slice(0, 2)] ?? LOCALES.fr!;
}
