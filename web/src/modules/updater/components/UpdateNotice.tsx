import { useEffect, useState } from 'react';
import { downloadPercent } from '../state/downloadPercent';
import { useUpdater, useUpdaterStore } from '../state/useUpdater';

/** The main window's corner notice of a published update (a shell component: French texts). */
export function UpdateNotice() {
  const { status, updateInfo, progress, error, downloadAndInstall, relaunchApp } = useUpdater();
  const [dismissedAt, setDismissedAt] = useState<string | null>(null);

  useEffect(() => {
    void useUpdaterStore.getState().check();
  }, []);

  // A dismissal lasts until the status next changes.
  if (status === 'idle' || status === 'checking' || status === 'up-to-date' || dismissedAt === status) return null;

  return (
    <div className="toast toast-end toast-bottom z-50" data-testid="update-notice">
      <div className="alert alert-info max-w-sm flex flex-col items-stretch gap-2 relative">
        <button type="button" className="btn btn-ghost btn-xs btn-circle absolute right-1 top-1" aria-label="Fermer"
          onClick={() => setDismissedAt(status)}>
          ✕
        </button>
        {status === 'available' && (
          <>
            <span>Mise a jour {updateInfo?.version} disponible</span>
            <button type="button" className="btn btn-sm" onClick={() => void downloadAndInstall()}>Mettre a jour</button>
          </>
        )}
        {status === 'downloading' && (
          <>
            <span>Telechargement en cours... {downloadPercent(progress.downloaded, progress.total)}%</span>
            {/* Without a known size the bar stays empty until the end. */}
            <progress className="progress w-full" value={progress.total > 0 ? progress.downloaded : 0} max={progress.total || 1} />
          </>
        )}
        {status === 'ready' && (
          <>
            <span>Mise a jour prete !</span>
            <button type="button" className="btn btn-sm btn-success" onClick={() => void relaunchApp()}>Redemarrer</button>
          </>
        )}
        {status === 'error' && (
          <>
            <span className="text-error font-semibold">Erreur de mise a jour</span>
            <span className="text-xs opacity-70">{error}</span>
          </>
        )}
      </div>
    </div>
  );
}
