// The rule viewer's selected document, one per window: read from local storage when the page
// starts, kept there, and shared with the session's other windows over a broadcast channel.
// A window that is told of a selection takes it without writing or posting it again, so two
// windows never answer each other back and forth.
import { createStore } from '../../../utils/createStore';

export const UCL_VIEWER_DOC_KEY = 'vorlane2-ucl-viewer-doc';
export const UCL_VIEWER_CHANNEL = 'vorlane2-ucl-viewer';

interface UclViewerState {
  selectedDocId: string | null;
  setSelectedDocId(id: string | null): void;
}

function storedDocId(): string | null {
  try {
    return localStorage.getItem(UCL_VIEWER_DOC_KEY) || null;
  } catch {
    return null;
  }
}

function openChannel(): BroadcastChannel | null {
  try {
    return typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(UCL_VIEWER_CHANNEL);
  } catch {
    return null;
  }
}

const channel = openChannel();

export const useUclViewerStore = createStore<UclViewerState>((store) => ({
  selectedDocId: storedDocId(),
  setSelectedDocId(id) {
    store.setState({ selectedDocId: id });
    try {
      if (id === null) localStorage.removeItem(UCL_VIEWER_DOC_KEY);
      else localStorage.setItem(UCL_VIEWER_DOC_KEY, id);
    } catch {
      // Without storage the selection lives in this window's memory only.
    }
    channel?.postMessage({ type: 'set-doc', id });
  },
}));

if (channel)
  channel.onmessage = (event: MessageEvent<unknown>) => {
    const message = event.data as { type?: unknown; id?: unknown } | null;
    if (message?.type !== 'set-doc' || !(typeof message.id === 'string' || message.id === null)) return;
    if (message.id !== useUclViewerStore.getState().selectedDocId) useUclViewerStore.setState({ selectedDocId: message.id });
  };
