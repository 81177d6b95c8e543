// The theme, appearance and language messages of the window sync channel, which every window
// of the run shares. A window never hears its own messages.
export const WINDOW_SYNC_CHANNEL = 'vorlane2-sync';

export type AppearanceSyncMessage =
  | { type: 'theme-sync'; payload: { theme: string } }
  | { type: 'appearance-sync'; payload: { radius: string; font: string } }
  | { type: 'language-sync'; payload: { language: string } };

let channel: BroadcastChannel | null | undefined;

function open(): BroadcastChannel | null {
  if (channel === undefined) channel = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(WINDOW_SYNC_CHANNEL);
  return channel;
}

export function postSyncMessage(message: AppearanceSyncMessage): void {
  open()?.postMessage(message);
}

/** Hears the appearance messages of the other windows; answers the unsubscribe function. */
export function onSyncMessage(handler: (message: AppearanceSyncMessage) => void): () => void {
  const c = open();
  if (!c) return () => {};
  const listener = (event: MessageEvent) => {
    const data = event.data as { type?: unknown } | null;
    if (data && (data.type === 'theme-sync' || data.type === 'appearance-sync' || data.type === 'language-sync'))
      handler(data as AppearanceSyncMessage);
  };
  c.addEventListener('message', listener);
  return () => c.removeEventListener('message', listener);
}
