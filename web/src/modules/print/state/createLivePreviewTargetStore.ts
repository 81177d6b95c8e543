import { createStore } from '../../../utils/createStore';
import type { WindowPlatform } from '../../windows/state/WindowPlatform';
import type { LivePreviewTarget } from './LivePreviewTarget';
import { toLivePreviewTarget } from './toLivePreviewTarget';

export const LIVE_PREVIEW_TARGET_KEY = 'vorlane2-live-preview-target';
export const LIVE_PREVIEW_CHANNEL = 'vorlane2-live-preview';

export interface LivePreviewTargetState {
  target: LivePreviewTarget | null;
  setTarget(target: LivePreviewTarget | null): void;
}

function readStored(platform: WindowPlatform): LivePreviewTarget | null {
  try {
    const text = platform.localStorage()?.getItem(LIVE_PREVIEW_TARGET_KEY);
    return text ? toLivePreviewTarget(JSON.parse(text)) : null;
  } catch {
    return null;
  }
}

/**
 * The live preview's target for a window: kept in local storage across restarts and mirrored to
 * every window; a received target is taken only when it differs, and never sent back.
 */
export function createLivePreviewTargetStore(platform: WindowPlatform) {
  const channel = platform.channel(LIVE_PREVIEW_CHANNEL);
  const store = createStore<LivePreviewTargetState>((s) => ({
    target: readStored(platform),
    setTarget(target) {
      s.setState({ target });
      try {
        const storage = platform.localStorage();
        if (target === null) storage?.removeItem(LIVE_PREVIEW_TARGET_KEY);
        else storage?.setItem(LIVE_PREVIEW_TARGET_KEY, JSON.stringify(target));
      } catch {
        // Without storage the target lives as long as the window.
      }
      channel.post({ type: 'set-target', target });
    },
  }));
  channel.listen((data) => {
    if (typeof data !== 'object' || data === null || (data as { type?: unknown }).type !== 'set-target') return;
    const received = (data as { target?: unknown }).target;
    if (JSON.stringify(received ?? null) === JSON.stringify(store.getState().target)) return;
    store.setState({ target: toLivePreviewTarget(received) });
  });
  return store;
}
