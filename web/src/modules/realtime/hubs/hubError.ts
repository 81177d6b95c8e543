import { ApiError } from '../../session/api/ApiError';

export const HUB_ERROR_CODE = 'LIB_ERR_SIGNALR_CONNECTION_ERROR';

/** The error of a hub that could not connect or stop. */
export function hubError(details: string): ApiError {
  return new ApiError(details, HUB_ERROR_CODE, details);
}

export function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
