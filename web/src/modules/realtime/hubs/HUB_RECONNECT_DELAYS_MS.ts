/** Waits before the first to fourth automatic reconnection; after the fourth failure the connection closes for good. */
export const HUB_RECONNECT_DELAYS_MS: readonly number[] = Object.freeze([0, 2_000, 10_000, 30_000]);
