// The session-ready signal: the leader announces it once its hubs are connected; a window
// that starts later asks, and the ready ones answer. Readiness never goes back.
import type { WindowPlatform } from '../../windows/state/WindowPlatform';

export const SESSION_READY_CHANNEL = 'vorlane2-session-ready';

export class SessionReady {
  private ready = false;
  private callbacks: (() => void)[] = [];
  private listening = false;

  constructor(private readonly platform: WindowPlatform) {}

  isReady(): boolean {
    return this.ready;
  }

  /** Runs the callback once, when this window becomes ready (at once when it already is). */
  onSessionReady(callback: () => void): void {
    this.listen();
    if (this.ready) {
      callback();
      return;
    }
    this.callbacks.push(callback);
    this.channel().post({ type: 'query' });
  }

  announceSessionReady(): void {
    this.listen();
    this.markReady();
    this.channel().post({ type: 'ready' });
  }

  private listen(): void {
    if (this.listening) return;
    this.listening = true;
    this.channel().listen((value) => {
      const type = (value as { type?: unknown } | null)?.type;
      if (type === 'ready') this.markReady();
      else if (type === 'query' && this.ready) this.channel().post({ type: 'ready' });
    });
  }

  private markReady(): void {
    if (this.ready) return;
    this.ready = true;
    const waiting = this.callbacks;
    this.callbacks = [];
    for (const callback of waiting) callback();
  }

  private channel() {
    return this.platform.channel(SESSION_READY_CHANNEL);
  }
}
