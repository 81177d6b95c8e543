import { HubConnectionBuilder } from '@microsoft/signalr';
import { HUB_RECONNECT_DELAYS_MS } from './HUB_RECONNECT_DELAYS_MS';
import type { HubConnectionLike } from './HubConnectionLike';
import { redactingHubLogger } from './redactingHubLogger';

/** A SignalR connection (JSON hub protocol) that sends the token on every (re)connection and reconnects by itself. */
export function buildSignalRConnection(url: string, accessToken: () => string): HubConnectionLike {
  return new HubConnectionBuilder()
    .withUrl(url, { accessTokenFactory: accessToken, withCredentials: true })
    .withAutomaticReconnect([...HUB_RECONNECT_DELAYS_MS])
    .configureLogging(redactingHubLogger)
    .build();
}
