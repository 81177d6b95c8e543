// The core builds validation messages in the interface language: every language change is
// handed to it, and it rebuilds the messages of every cached record, so what open sheets show
// follows the new language.
import type { i18n } from 'i18next';
import { isCoreAttached } from '../../core/callCore';
import { applyCoreChanges } from '../../data/stores/applyCoreChanges';
import { SUPPORTED_LANGUAGES } from '../../kit/texts/languages';
import * as coreOps from '../../core/ops.generated';

/** Hands the language to the core and applies the rebuilt messages; nothing before the core is loaded. */
export function setCoreLanguage(language: string): void {
  if (!isCoreAttached() || !(SUPPORTED_LANGUAGES as readonly string[]).includes(language)) return;
  coreOps.setLanguage(language);
  applyCoreChanges();
}

/** Follows every language change of the instance; answers the unsubscribe function. */
export function syncCoreLanguage(instance: i18n): () => void {
  const follow = (language: string) => setCoreLanguage(language);
  instance.on('languageChanged', follow);
  return () => instance.off('languageChanged', follow);
}
