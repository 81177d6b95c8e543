// Waiting for a page that is still starting, on a machine that may be busy: how long a start
// takes depends on the load (two test files, a build and another engineer's run on two cores
// can make it minutes), so a fixed limit is either too short there or hides a stuck start
// for as long elsewhere. These waits hold while the page is visibly at work — a request
// finished, a WebSocket frame came in, a message was logged — and fail once it has done
// nothing for `quiet`, or after `limit` in all.
import type { Page } from 'playwright-core';

export interface ProgressLimits {
  /** How long the page may do nothing at all before the wait fails. */
  quiet?: number;
  /** The whole wait's bound. */
  limit?: number;
}

/** Counts a page's signs of work and says how long ago the last one was. */
export function watchProgress(page: Page): { idleFor(): number; stop(): void } {
  let last = Date.now();
  const seen = () => {
    last = Date.now();
  };
  const onSocket = (socket: { on(event: 'framereceived', listener: () => void): unknown }) => socket.on('framereceived', seen);
  page.on('requestfinished', seen);
  page.on('console', seen);
  page.on('websocket', onSocket);
  return {
    idleFor: () => Date.now() - last,
    stop() {
      page.off('requestfinished', seen);
      page.off('console', seen);
      page.off('websocket', onSocket);
    },
  };
}

/**
 * Waits until `condition` holds in the page (a function evaluated there, as for
 * `page.waitForFunction`) while the page keeps working; throws, naming `what`, when it
 * stopped working for `quiet` or `limit` passed.
 */
export async function waitWhileWorking(page: Page, what: string, condition: () => unknown, limits: ProgressLimits = {}): Promise<void> {
  const quiet = limits.quiet ?? 60_000;
  const limit = limits.limit ?? 170_000;
  const started = Date.now();
  const progress = watchProgress(page);
  try {
    for (;;) {
      try {
        await page.waitForFunction(condition, undefined, { timeout: 2_000, polling: 100 });
        return;
      } catch (error) {
        if (!(error instanceof Error) || error.name !== 'TimeoutError') throw error;
      }
      const waited = Date.now() - started;
      if (progress.idleFor() >= quiet) throw new Error(`${what}: not after ${(waited / 1000).toFixed(0)} s, the page did nothing for the last ${(quiet / 1000).toFixed(0)} s`);
      if (waited >= limit) throw new Error(`${what}: not after ${(waited / 1000).toFixed(0)} s while the page was still at work`);
    }
  } finally {
    progress.stop();
  }
}
