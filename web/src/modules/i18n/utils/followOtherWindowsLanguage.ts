import type { i18n } from 'i18next';
import { onSyncMessage } from '../../theme/utils/windowSyncChannel';
import { LANGUAGE_STORAGE_KEY, SUPPORTED_LANGUAGES } from '../../../kit/texts/languages';

/** A language chosen in another window is stored and applied here too. */
export function followOtherWindowsLanguage(instance: i18n): () => void {
  return onSyncMessage((message) => {
    if (message.type !== 'language-sync') return;
    const code = message.payload.language;
    if (!(SUPPORTED_LANGUAGES as readonly string[]).includes(code)) return;
    try {
      localStorage.setItem(LANGUAGE_STORAGE_KEY, code);
    } catch {
      // Applied for this run only.
    }
    void instance.changeLanguage(code);
  });
}
