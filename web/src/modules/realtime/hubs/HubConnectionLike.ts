/** The part of a SignalR hub connection the clients use (a fake one in tests). */
export interface HubConnectionLike {
  readonly connectionId: string | null;
  start(): Promise<void>;
  stop(): Promise<void>;
  on(event: string, handler: (...args: unknown[]) => void): void;
  onreconnecting(callback: (error?: Error) => void): void;
  onreconnected(callback: (connectionId?: string) => void): void;
  onclose(callback: (error?: Error) => void): void;
}

/** Opens nothing yet: builds the connection of a hub address with the session's token. */
export type HubConnectionFactory = (url: string, accessToken: () => string) => HubConnectionLike;
