/** What the desktop shell puts on the page as `window.__VORLANE__`. */
export interface DesktopBridge {
  /** The label of this window: "main", "detached-<n>" or "print-host". */
  readonly label: unknown;
  /** Runs a shell command; answers the command's JSON value, refuses with the error text. */
  invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T>;
  listen(event: string, fn: (e: { event: string; windowLabel: string; payload: unknown }) => void): Promise<() => Promise<unknown>>;
  emit(event: string, payload?: unknown): Promise<unknown>;
  emitTo(target: string, event: string, payload?: unknown): Promise<unknown>;
}
