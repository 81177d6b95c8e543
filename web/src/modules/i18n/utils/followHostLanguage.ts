import type { i18n } from 'i18next';
import type { DesktopBridge } from '../../../utils/desktopBridge';
import { SUPPORTED_LANGUAGES } from '../../../kit/texts/languages';

/**
 * In the desktop host, WebKit formats the date and number fields in the languages the host
 * gives it, not in the page's: the interface language is handed over now and at each change,
 * so that a French interface reads 25/12/2026 whatever the system's language. The host also
 * writes the toolkit's dialogs in it, and labels the text fields' edit menu with the language's
 * own words (the shell's texts are loaded before the page starts and before each change ends).
 */
export function followHostLanguage(instance: i18n, bridge: DesktopBridge | undefined = window.__VORLANE__): () => void {
  if (!bridge) return () => {};
  const tell = (language: string) => {
    if (!(SUPPORTED_LANGUAGES as readonly string[]).includes(language)) return;
    // An older host without the command keeps the system's formats: nothing else depends on it.
    const t = instance.getFixedT(language, 'controls');
    const editMenu = { cut: t('editMenu.cut'), copy: t('editMenu.copy'), paste: t('editMenu.paste'), selectAll: t('editMenu.selectAll') };
    bridge.invoke('set_interface_language', { language, ...editMenu }).catch(() => {});
  };
  tell(instance.resolvedLanguage ?? instance.language);
  instance.on('languageChanged', tell);
  return () => instance.off('languageChanged', tell);
}
