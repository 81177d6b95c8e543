import i18next from 'i18next';
import { notify } from '../../kit/dialogs/notify';
import { resetThemeBuilderAndReload } from '../../modules/windows/state/currentWindow';

/** "Vider le cache": asks first, then closes the detached windows, drops the theme builder state and reloads. */
export async function confirmClearCache(messageKey: 'messageAll' | 'messageMenu'): Promise<void> {
  const t = (key: string) => i18next.t(`tabs:clearCache.${key}`);
  const ok = await notify.confirm(t(messageKey), { title: t('title'), confirmLabel: t('confirm'), cancelLabel: t('cancel') });
  if (ok) await resetThemeBuilderAndReload();
}
