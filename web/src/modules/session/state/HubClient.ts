/** A hub connection as the session holds it (the connections themselves are the hubs' module). */
export interface HubClient {
  disconnect(): Promise<void> | void;
  getConnectionId?(): string | null;
}
