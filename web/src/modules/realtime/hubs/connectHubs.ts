// How the leader window opens and closes its two hubs: the authentication hub first, then the
// live-data hub with a few attempts (it depends on the business service, which may still be
// starting).
import { AUTH_HUB_URL, LIVE_DATA_HUB_URL } from '../../../config/serviceRoots';
import type { SessionUser } from '../../session/api/types';
import { type AuthHubCallbacks, AuthHubClient, PlatformEnum } from './AuthHubClient';
import type { HubConnectionFactory } from './HubConnectionLike';
import { LiveDataHubClient, type LiveDataHubCallbacks } from './LiveDataHubClient';

export type HubClosed = (error: Error | undefined, forced: boolean) => void;

export interface HubOptions {
  maxRetries?: number;
  initialDelay?: number;
  /** Live-data callbacks besides the close (the page gives `onModelChanged`). */
  liveData?: Omit<LiveDataHubCallbacks, 'onConnectionClosed'>;
  /** The authentication hub's reconnection callbacks. */
  auth?: Pick<AuthHubCallbacks, 'onReconnecting' | 'onReconnected'>;
  /** The connection maker (SignalR; a fake in tests). */
  connect?: HubConnectionFactory;
  sleep?: (ms: number) => Promise<void>;
}

const defaultSleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** A token, or what reads the session's current one at each (re)connection. */
export type HubToken = string | (() => string);

export async function connectAuthHub(
  token: HubToken,
  onClosed: HubClosed,
  connect?: HubConnectionFactory,
  callbacks: Pick<AuthHubCallbacks, 'onReconnecting' | 'onReconnected'> = {},
): Promise<AuthHubClient> {
  const client = new AuthHubClient(AUTH_HUB_URL, token, PlatformEnum.Desktop, { ...callbacks, onConnectionClosed: onClosed }, connect);
  client.listenToMessages();
  await client.connectToAuthServer();
  return client;
}

export async function connectLiveDataHubWithRetry(
  user: Pick<SessionUser, 'id' | 'customerId'>,
  token: HubToken,
  onClosed: HubClosed,
  options: HubOptions = {},
): Promise<LiveDataHubClient> {
  const { maxRetries = 3, initialDelay = 0, sleep = defaultSleep } = options;
  if (!user.customerId) throw new Error('CustomerId is required for Model Event WebSocket connection');
  const client = new LiveDataHubClient(
    LIVE_DATA_HUB_URL,
    user.id,
    user.customerId,
    token,
    { ...options.liveData, onConnectionClosed: (error) => onClosed(error, false) },
    options.connect,
  );
  if (initialDelay > 0) await sleep(initialDelay);
  let lastError: unknown = new Error('no connection attempt');
  for (let attempt = 0; attempt < Math.max(1, maxRetries); attempt++) {
    if (attempt > 0) await sleep(500 * 2 ** (attempt - 1));
    try {
      await client.connectToCustomerLiveDataServer();
      client.listenToMessages();
      return client;
    } catch (error) {
      lastError = error;
    }
  }
  throw lastError;
}

/** A failure of the live-data hub alone carries the authentication hub that did connect. */
export function connectedAuthHubOf(error: unknown): AuthHubClient | null {
  const client = (error as { authSocketClient?: unknown } | null)?.authSocketClient;
  return client instanceof AuthHubClient ? client : null;
}

export interface HubClients {
  authSocketClient: AuthHubClient;
  modelEventSocket: LiveDataHubClient;
}

/** Connects both hubs; when only the live-data hub fails, the authentication hub stays connected. */
export async function connectHubs(
  params: { token: HubToken; user: Pick<SessionUser, 'id' | 'customerId'>; onConnectionClosed: HubClosed } & HubOptions,
): Promise<HubClients> {
  console.log('Connecting WebSockets...');
  const authSocketClient = await connectAuthHub(params.token, params.onConnectionClosed, params.connect, params.auth);
  let modelEventSocket: LiveDataHubClient;
  try {
    modelEventSocket = await connectLiveDataHubWithRetry(params.user, params.token, params.onConnectionClosed, params);
  } catch (error) {
    // The caller keeps the connected authentication hub (a ForceDisconnect must still reach it).
    throw Object.assign(error instanceof Error ? error : new Error(String(error)), { authSocketClient });
  }
  console.log('Authentication successful');
  return { authSocketClient, modelEventSocket };
}

export async function disconnectHubs(
  auth: { disconnect(): unknown } | null,
  liveData: { disconnect(): unknown } | null,
): Promise<void> {
  if (auth) {
    try {
      await auth.disconnect();
    } catch (error) {
      console.error('Error closing Auth WebSocket:', error instanceof Error ? error.message : error);
    }
  }
  if (liveData) {
    try {
      await liveData.disconnect();
    } catch (error) {
      console.error('Error closing Model Event WebSocket:', error instanceof Error ? error.message : error);
    }
  }
}
