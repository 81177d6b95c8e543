// The in-page bus of store and rule events (creations, edits, deletions, reverts, saves, hub
// changes, rule results, missing parameters), read by the action log.
import type { StoreEvent } from '../../core/coreTypes';

type Listener = (event: StoreEvent) => void;

const listeners: Listener[] = [];

export const storeEventBus = {
  /** Calls every listener in subscription order; a failing listener is skipped. */
  emit(event: StoreEvent): void {
    for (const listener of [...listeners]) {
      try {
        listener(event);
      } catch {
        // One broken reader must not stop the others, nor the store operation that posted.
      }
    }
  },
  subscribe(listener: Listener): () => void {
    listeners.push(listener);
    return () => {
      const at = listeners.indexOf(listener);
      if (at >= 0) listeners.splice(at, 1);
    };
  },
};
