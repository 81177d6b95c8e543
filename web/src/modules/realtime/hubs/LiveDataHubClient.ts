// The business service's live-data hub: every record that any client created, changed or
// deleted, and the database maintenance notices (which the page only logs).
import type { HubClient } from '../../session/state/HubClient';
import type { HubConnectionFactory, HubConnectionLike } from './HubConnectionLike';
import { startHub, stopHub } from './hubError';
import { signalRConnection } from './signalRConnection';

export const MAINTENANCE_EVENTS = [
  'DatabaseUpdateStarted',
  'DatabaseUpdateProgress',
  'DatabaseUpdateCompleted',
  'DatabaseUpdateFailed',
  'ScheduledUpdateWarning',
  'DatabaseBackupStarted',
  'DatabaseBackupCompleted',
  'DatabaseRestoreStarted',
  'DatabaseRestoreCompleted',
] as const;

export type MaintenanceEvent = (typeof MAINTENANCE_EVENTS)[number];

export interface LiveDataHubCallbacks {
  onModelChanged?: (event: unknown) => void;
  /** Not called after a stop through `disconnectFromCustomerLiveDataServer`. */
  onConnectionClosed?: (error: Error | undefined) => void;
  onReconnecting?: (error?: Error) => void;
  onReconnected?: (connectionId?: string) => void;
  maintenance?: Partial<Record<MaintenanceEvent, (argument: unknown) => void>>;
}

export class LiveDataHubClient implements HubClient {
  private readonly connection: HubConnectionLike;
  private stoppedByUs = false;

  constructor(
    hubUrl: string,
    userId: string,
    customerId: string,
    token: string | (() => string),
    private readonly callbacks: LiveDataHubCallbacks = {},
    connect: HubConnectionFactory = signalRConnection,
  ) {
    const query = `?userId=${encodeURIComponent(userId)}&customerId=${encodeURIComponent(customerId)}`;
    this.connection = connect(`${hubUrl}${query}`, typeof token === 'function' ? token : () => token);
  }

  async connectToCustomerLiveDataServer(): Promise<void> {
    await startHub(this.connection, "Connexion établie avec le serveur d'event SignalR client");
  }

  async disconnectFromCustomerLiveDataServer(): Promise<true> {
    this.stoppedByUs = true;
    return stopHub(this.connection);
  }

  async disconnect(): Promise<void> {
    await this.disconnectFromCustomerLiveDataServer();
  }

  /** The connection id that every change batch of the page carries; null when not connected. */
  getConnectionId(): string | null {
    return this.connection.connectionId ?? null;
  }

  listenToMessages(): void {
    const c = this.callbacks;
    this.connection.on('ModelChanged', (event) => c.onModelChanged?.(event));
    for (const name of MAINTENANCE_EVENTS) {
      this.connection.on(name, (argument) => {
        const own = c.maintenance?.[name];
        if (own) own(argument);
        else console.log(`${name} event received: `, argument);
      });
    }
    this.connection.onreconnecting((error) => c.onReconnecting?.(error));
    this.connection.onreconnected((id) => c.onReconnected?.(id));
    this.connection.onclose((error) => {
      if (!this.stoppedByUs) c.onConnectionClosed?.(error);
    });
  }
}
