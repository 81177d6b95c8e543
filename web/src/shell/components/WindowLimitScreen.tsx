// What a window shows when every window slot is taken.
import { useTranslation } from 'react-i18next';
import { MAX_DETACHED_WINDOWS } from '../../modules/windows/utils/MAX_DETACHED_WINDOWS';
import { isDesktopApp } from '../../utils/isDesktopApp';

function closeThisWindow(): void {
  if (isDesktopApp()) void window.__VORLANE__!.invoke('window|destroy').catch(() => window.close());
  else window.close();
}

export function WindowLimitScreen() {
  const { t } = useTranslation('tabs');
  return (
    <main className="flex min-h-screen flex-col items-center justify-center gap-4 bg-base-200 p-8 text-center" data-testid="window-limit">
      <div className="text-6xl" aria-hidden="true">🚫</div>
      <h1 className="text-2xl font-semibold">{t('windowLimit.title')}</h1>
      <p className="max-w-lg text-base-content/70">
        {t('windowLimit.message', { total: 1 + MAX_DETACHED_WINDOWS, detached: MAX_DETACHED_WINDOWS })}
      </p>
      <button type="button" className="btn btn-primary" onClick={closeThisWindow}>
        {t('windowLimit.close')}
      </button>
    </main>
  );
}
