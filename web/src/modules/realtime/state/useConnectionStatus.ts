import { createStore } from '../../../utils/createStore';

export interface ConnectionStatus {
  /** The hubs closed while local changes were pending: saving and live updates wait for them. */
  lost: boolean;
  /** A hub is away (reconnecting, or lost and retried): the window shows it is offline. */
  offline: boolean;
}

/** Whether this window's live connection is lost or away (only the leader window ever sets them). */
export const useConnectionStatus = createStore<ConnectionStatus>(() => ({ lost: false, offline: false }));
