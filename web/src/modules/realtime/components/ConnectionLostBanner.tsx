import { useTranslation } from 'react-i18next';
import { requestLogout } from '../state/requestLogout';
import { useConnectionStatus } from '../state/useConnectionStatus';

/** Shown while the hubs are lost with changes pending: the edits stay, saving waits for the connection. */
export function ConnectionLostBanner() {
  const lost = useConnectionStatus((s) => s.lost);
  const { t } = useTranslation('tabs');
  if (!lost) return null;
  return (
    <div role="alert" className="alert alert-warning fixed bottom-4 left-1/2 z-[9000] w-[min(40rem,90vw)] -translate-x-1/2 shadow-lg" data-connection-lost="true">
      <div className="flex flex-col gap-1">
        <span className="font-semibold">{t('connectionLost.title')}</span>
        <span className="text-sm">{t('connectionLost.message')}</span>
      </div>
      <button type="button" className="btn btn-sm btn-ghost" onClick={() => void requestLogout()}>
        {t('connectionLost.discard')}
      </button>
    </div>
  );
}
