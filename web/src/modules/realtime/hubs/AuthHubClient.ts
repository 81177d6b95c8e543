// The authentication service's hub: it can force the client off, and tells of users and
// messages (which the page only logs).
import type { HubClient } from '../../session/state/HubClient';
import type { HubConnectionFactory, HubConnectionLike } from './HubConnectionLike';
import { startHub, stopHub } from './hubError';
import { signalRConnection } from './signalRConnection';

/** `PlatformEnum`: the page always connects as the desktop client. */
export const PlatformEnum = { Desktop: 0, Mobile: 1 } as const;

export interface AuthHubCallbacks {
  onMessageReceived?: (user: unknown, message: unknown) => void;
  onUserConnected?: (user: unknown) => void;
  onUserDisconnected?: (user: unknown) => void;
  onReconnecting?: (error?: Error) => void;
  onReconnected?: (connectionId?: string) => void;
  /** `forced` is true when the server sent ForceDisconnect. */
  onConnectionClosed?: (error: Error | undefined, forced: boolean) => void;
  onConnectionError?: (message: unknown) => void;
}

export class AuthHubClient implements HubClient {
  private readonly connection: HubConnectionLike;
  private forced = false;

  constructor(
    hubUrl: string,
    token: string | (() => string),
    platform: number,
    private readonly callbacks: AuthHubCallbacks = {},
    connect: HubConnectionFactory = signalRConnection,
  ) {
    this.connection = connect(`${hubUrl}?platform=${platform}`, typeof token === 'function' ? token : () => token);
  }

  async connectToAuthServer(): Promise<void> {
    await startHub(this.connection, 'Connexion établie avec le serveur SignalR');
  }

  async disconnectFromAuthServer(): Promise<true> {
    return stopHub(this.connection);
  }

  async disconnect(): Promise<void> {
    await this.disconnectFromAuthServer();
  }

  getConnectionId(): string | null {
    return this.connection.connectionId ?? null;
  }

  listenToMessages(): void {
    const c = this.callbacks;
    this.connection.on('ForceDisconnect', () => {
      this.forced = true;
      void this.connection.stop().catch(() => undefined);
    });
    this.connection.on('ConnectionError', (message) => {
      if (c.onConnectionError) c.onConnectionError(message);
      else console.error('Auth hub connection error:', message);
    });
    this.connection.on('ReceiveMessage', (user, message) => {
      if (c.onMessageReceived) c.onMessageReceived(user, message);
      else console.log('Message received:', user, message);
    });
    this.connection.on('UserConnected', (user) => {
      if (c.onUserConnected) c.onUserConnected(user);
      else console.log('User connected:', user);
    });
    this.connection.on('UserDisconnected', (user) => {
      if (c.onUserDisconnected) c.onUserDisconnected(user);
      else console.log('User disconnected:', user);
    });
    this.connection.onreconnecting((error) => {
      if (c.onReconnecting) c.onReconnecting(error);
      else console.warn('Auth hub reconnecting:', error?.message ?? '');
    });
    this.connection.onreconnected((id) => {
      if (c.onReconnected) c.onReconnected(id);
      else console.log('Auth hub reconnected');
    });
    this.connection.onclose((error) => {
      if (c.onConnectionClosed) c.onConnectionClosed(error, this.forced);
      else console.log('Auth hub connection closed', error?.message ?? '');
    });
  }
}
