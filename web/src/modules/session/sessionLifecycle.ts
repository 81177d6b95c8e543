/**
 * What the session asks of the window machinery around it: the hub connections under the
 * leader election, and the detached windows. Start-up registers the real ones; until then a
 * sign-in simply opens no connection.
 */
export interface SessionLifecycle {
  /** Starts the session's connections; the live-data hub waits `liveHubDelayMs` first. */
  startConnections(liveHubDelayMs: number): void;
  /** Gives up the hub leadership, disconnecting this window's hubs when it led. */
  releaseLeadership(): Promise<void> | void;
  destroyDetachedWindows(): Promise<void> | void;
  /** Reloads the page (a sign-out and a customer switch end with it). */
  reload(): void;
}

export const sessionLifecycle: SessionLifecycle = {
  startConnections: () => {},
  releaseLeadership: () => {},
  destroyDetachedWindows: () => {},
  reload: () => window.location.reload(),
};

export function registerSessionLifecycle(parts: Partial<SessionLifecycle>): void {
  Object.assign(sessionLifecycle, parts);
}
