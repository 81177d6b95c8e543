import i18next from 'i18next';
import { initI18n } from '../texts/i18n';

let ready: Promise<unknown> | undefined;

/** Initialises the shared i18next instance in French once per test file (the kit reads it). */
export function initKitTexts(): Promise<unknown> {
  ready ??= initI18n(i18next, { lng: 'fr' });
  return ready;
}
