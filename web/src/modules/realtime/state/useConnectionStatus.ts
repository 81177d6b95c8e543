import { createStore } from '../../../utils/createStore';

export interface ConnectionStatus {
  /** The hubs closed while local changes were pending: saving and live updates wait for them. */
  lost: boolean;
}

/** Whether this window's live connection is lost (only the leader window ever sets it). */
export const useConnectionStatus = createStore<ConnectionStatus>(() => ({ lost: false }));
