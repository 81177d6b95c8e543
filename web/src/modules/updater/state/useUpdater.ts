import type { BridgeUpdateOffer } from '../../../generated/bridgeCommands';
import { createStore } from '../../../utils/createStore';
import { isDesktopApp } from '../../../utils/isDesktopApp';
import { destroyDetachedWindows } from '../../windows/state/currentWindow';

export type UpdateStatus = 'idle' | 'checking' | 'available' | 'up-to-date' | 'downloading' | 'ready' | 'error';

/** What the shell's updater answers for a published update. */
type UpdateOffer = BridgeUpdateOffer;

type DownloadEvent =
  | { event: 'Started'; data?: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export const UPDATE_PROGRESS_EVENT = 'vorlane://update-progress';

export interface UpdaterState {
  status: UpdateStatus;
  updateInfo: { version: string; notes: string } | null;
  progress: { downloaded: number; total: number };
  error: string | null;
  /** The update found by the check, with the handle the download needs. */
  offer: UpdateOffer | null;
  check(): Promise<void>;
  downloadAndInstall(): Promise<void>;
  relaunchApp(): Promise<void>;
}

const messageOf = (e: unknown) => (e instanceof Error ? e.message : String(e));

/** The main window's updater: one check per start, then the download, install and restart. */
export const useUpdaterStore = createStore<UpdaterState>(({ getState: get, setState: set }) => ({
  status: 'idle',
  updateInfo: null,
  progress: { downloaded: 0, total: 0 },
  error: null,
  offer: null,

  async check() {
    const bridge = isDesktopApp() ? window.__VORLANE__ : undefined;
    if (!bridge || get().status !== 'idle') return;
    set({ status: 'checking' });
    try {
      const offer = await bridge.invoke('updater|check', {});
      if (!offer) set({ status: 'up-to-date' });
      else set({ status: 'available', offer, updateInfo: { version: offer.version, notes: offer.body ?? '' } });
    } catch (e) {
      set({ status: 'error', error: messageOf(e) });
    }
  },

  async downloadAndInstall() {
    const bridge = window.__VORLANE__;
    const { offer } = get();
    if (!bridge || !offer) return;
    set({ status: 'downloading', progress: { downloaded: 0, total: 0 }, error: null });
    const apply = (e: DownloadEvent) => {
      if (e.event === 'Started') {
        const total = e.data?.contentLength;
        if (typeof total === 'number') set({ progress: { downloaded: 0, total } });
      } else if (e.event === 'Progress') {
        set((s) => ({ progress: { ...s.progress, downloaded: s.progress.downloaded + (e.data?.chunkLength ?? 0) } }));
      } else if (e.event === 'Finished') set({ status: 'ready' });
    };
    let unlisten: (() => Promise<unknown>) | undefined;
    try {
      unlisten = await bridge.listen(UPDATE_PROGRESS_EVENT, (e) => apply(e.payload as DownloadEvent));
      await bridge.invoke('updater|download_and_install', { rid: offer.rid });
      set({ status: 'ready' });
    } catch (e) {
      set({ status: 'error', error: messageOf(e) });
    } finally {
      await unlisten?.().catch(() => undefined);
    }
  },

  async relaunchApp() {
    // The user asked for the restart: a detached window that will not close does not stop it.
    try {
      await destroyDetachedWindows();
    } catch (error) {
      console.warn('[updater] fenêtres détachées non fermées:', error);
    }
    await window.__VORLANE__?.invoke('process|restart', {});
  },
}));

/** The updater's state and its two actions. */
export function useUpdater() {
  const status = useUpdaterStore((s) => s.status);
  const updateInfo = useUpdaterStore((s) => s.updateInfo);
  const progress = useUpdaterStore((s) => s.progress);
  const error = useUpdaterStore((s) => s.error);
  const { downloadAndInstall, relaunchApp } = useUpdaterStore.getState();
  return { status, updateInfo, progress, error, downloadAndInstall, relaunchApp };
}
