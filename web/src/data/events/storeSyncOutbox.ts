// The "store-sync" messages that local edits leave for the other windows. The window sync
// channel subscribes and broadcasts them; until it does they are dropped.
import type { StoreSyncMessage } from '../../core/coreTypes';

type Listener = (message: StoreSyncMessage) => void;

const listeners = new Set<Listener>();

export const storeSyncOutbox = {
  post(message: StoreSyncMessage): void {
    for (const listener of [...listeners]) listener(message);
  },
  subscribe(listener: Listener): () => void {
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
    };
  },
};
