import i18next from 'i18next';
import { intlLocaleOf } from './intlLocaleOf';

/** The Intl locale of the interface language (French when none is set). */
export function interfaceLocale(): string {
  return intlLocaleOf(i18next.resolvedLanguage ?? i18next.language);
}
