// One leader per browser profile among the main windows: the holder of the lock
// "vorlane2-ws-leader". A window waiting for the lock takes over when the holder releases it
// or closes. Without named locks every window leads by itself.
import type { WindowPlatform } from '../../windows/state/WindowPlatform';

export const LEADER_LOCK = 'vorlane2-ws-leader';
export const LEADER_CHANNEL = 'vorlane2-ws-leader';

export interface LeaderCallbacks {
  onBecomeLeader(): void;
  onLoseLeadership(): void;
}

export class LeaderElection {
  private callbacks: LeaderCallbacks | null = null;
  private leader = false;
  private abort: AbortController | null = null;
  private releaseLock: (() => void) | null = null;
  private stopListening: (() => void) | null = null;

  constructor(private readonly platform: WindowPlatform) {}

  isLeader(): boolean {
    return this.leader;
  }

  startLeaderElection(callbacks: LeaderCallbacks): void {
    this.callbacks = callbacks;
    const locks = this.platform.locks();
    if (!locks) {
      this.becomeLeader(false);
      return;
    }
    if (this.abort || this.releaseLock) return;
    const channel = this.platform.channel(LEADER_CHANNEL);
    this.stopListening ??= channel.listen((value) => {
      const message = value as { type?: unknown; leader?: unknown } | null;
      if (message?.type === 'leader-change' && message.leader !== this.platform.windowLabel() && this.leader) this.loseLeadership();
    });
    const abort = new AbortController();
    this.abort = abort;
    locks
      .request(LEADER_LOCK, { signal: abort.signal }, () => {
        if (this.abort !== abort) return undefined;
        this.abort = null;
        return new Promise<void>((release) => {
          this.releaseLock = release;
          this.becomeLeader(true);
        });
      })
      .catch((error: unknown) => {
        if (this.abort === abort) this.abort = null;
        if ((error as { name?: unknown } | null)?.name !== 'AbortError') console.error('[WS Leader] Lock request failed:', error);
      });
  }

  releaseLeadership(): void {
    if (this.leader) this.loseLeadership();
    this.abort?.abort();
    this.abort = null;
    const release = this.releaseLock;
    this.releaseLock = null;
    release?.();
  }

  private becomeLeader(announce: boolean): void {
    this.leader = true;
    this.callbacks?.onBecomeLeader();
    if (announce) this.platform.channel(LEADER_CHANNEL).post({ type: 'leader-change', leader: this.platform.windowLabel() });
  }

  private loseLeadership(): void {
    this.leader = false;
    this.callbacks?.onLoseLeadership();
  }
}
