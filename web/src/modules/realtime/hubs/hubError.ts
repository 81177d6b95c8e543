import { ApiError } from '../../session/api/ApiError';
import type { HubConnectionLike } from './HubConnectionLike';

export const HUB_ERROR_CODE = 'LIB_ERR_SIGNALR_CONNECTION_ERROR';

/** The error of a hub that could not connect or stop. */
export function hubError(details: string): ApiError {
  return new ApiError(details, HUB_ERROR_CODE, details);
}

export function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Starts a hub connection: a failure is the hub error every caller reports the same way. */
export async function startHub(connection: HubConnectionLike, connectedMessage: string): Promise<void> {
  try {
    await connection.start();
  } catch {
    throw hubError('Impossible de se connecter au serveur SignalR');
  }
  console.log(connectedMessage);
}

/** Stops a hub connection; a failure carries the library's message. */
export async function stopHub(connection: HubConnectionLike): Promise<true> {
  try {
    await connection.stop();
    return true;
  } catch (error) {
    throw hubError(messageOf(error));
  }
}
