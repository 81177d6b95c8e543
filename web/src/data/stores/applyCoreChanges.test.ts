// The notices of a change (the bus's store events, the other windows' messages) held until
// after the next paint: the change itself shows at once, none of its notices is lost, and
// every notice keeps its place among those of the changes made around it.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { storeEventBus } from '../events/storeEventBus';
import { storeSyncOutbox } from '../events/storeSyncOutbox';
import { noticesAfterPaint } from './applyCoreChanges';
import { getStoreByName } from './storeRegistry';

describe('notices after the paint', () => {
  const ctx = useNodeCore(['depot']);
  // The frames, drawn when a test says so.
  let frames: FrameRequestCallback[] = [];
  beforeEach(() => {
    frames = [];
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback));
  });
  afterEach(() => vi.unstubAllGlobals());
  /** The next frame drawn, and the tasks queued after it run. */
  async function paint() {
    const drawn = frames;
    frames = [];
    for (const callback of drawn) callback(performance.now());
    await new Promise((r) => setTimeout(r, 0));
  }

  /** The bus's update events and the outbox's messages as they come, each by the label it brings. */
  async function watched(run: (depot: ReturnType<typeof getStoreByName> & object, seen: string[]) => Promise<void> | void) {
    ctx.server.table('depot', [{ Id: 'd1', Label: 'Central' }]);
    const depot = getStoreByName('depot')!;
    await depot.getAll();
    const seen: string[] = [];
    const labelOf = (v: unknown) => JSON.stringify(v).match(/"Label":"(\w+)"/)?.[1] ?? '?';
    const stops = [
      storeEventBus.subscribe((e) => e.kind === 'update' && seen.push(`event ${labelOf(e.updates)}`)),
      storeSyncOutbox.subscribe((m) => seen.push(`message ${labelOf(m)}`)),
    ];
    try {
      await run(depot, seen);
    } finally {
      for (const stop of stops) stop();
    }
  }

  it('holds them while the record already shows its new value, and posts them after the paint', async () => {
    await watched(async (depot, seen) => {
      noticesAfterPaint(() => depot.updateItemLocally('d1', { Label: 'Nord' }));
      expect(depot.getById('d1')?.Label).toBe('Nord');
      await new Promise((r) => setTimeout(r, 0));
      expect(seen).toEqual([]);
      await paint();
      expect(seen).toEqual(['event Nord', 'message Nord']);
    });
  });

  it('posts them when the window closes before the paint', async () => {
    await watched(async (depot, seen) => {
      noticesAfterPaint(() => depot.updateItemLocally('d1', { Label: 'Nord' }));
      window.dispatchEvent(new Event('pagehide'));
      expect(seen).toEqual(['event Nord', 'message Nord']);
      await paint();
      expect(seen).toEqual(['event Nord', 'message Nord']);
    });
  });

  it.each([
    ['a change made before the paint posts the held ones first', false],
    ['a change held in turn joins them, in order', true],
  ])('%s', async (_name, heldToo) => {
    await watched(async (depot, seen) => {
      noticesAfterPaint(() => depot.updateItemLocally('d1', { Label: 'Nord' }));
      const next = () => depot.updateItemLocally('d1', { Label: 'Sud' });
      if (heldToo) noticesAfterPaint(next);
      else next();
      await paint();
      // Each change's event, then its message, before the next change's.
      expect(seen).toEqual(['event Nord', 'message Nord', 'event Sud', 'message Sud']);
    });
  });
});
