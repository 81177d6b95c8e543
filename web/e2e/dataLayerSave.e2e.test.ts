// Saving from the page's data layer in Chromium against the devserver, and what the
// devserver received.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type Harness, type HarnessGlobals, startHarness } from './devserverPage';

let h: Harness;
beforeAll(async () => {
  h = await startHarness('small');
});
afterAll(async () => {
  await h?.close();
});

describe('saving against the devserver', () => {
  it('saving an edited client sends one PATCH with only the changed field and the hub connection id header', async () => {
    const picked = await h.page.evaluate(async () => {
      const d = (globalThis as unknown as HarnessGlobals).dataLayer;
      const clients = d.getStoreByName('client')!;
      const page = await clients.getAll(5, 2);
      return page.itemIds[0]!;
    });
    await h.clearRequestLog();
    const saved = await h.page.evaluate(async (id) => {
      const d = (globalThis as unknown as HarnessGlobals).dataLayer;
      const clients = d.getStoreByName('client')!;
      clients.updateItemLocally(id, { CommentAboutClient: 'Rappeler avant passage' });
      const outcome = await clients.save(id);
      return { outcome, modified: clients.isItemModified(id), toasts: d.toasts };
    }, picked);
    expect(saved.toasts).toEqual([]);
    expect(saved.outcome).toMatchObject({ ok: true, status: 'saved' });
    expect(saved.modified).toBe(false);
    const patches = (await h.requestLog()).filter((e) => e.method === 'PATCH');
    expect(patches).toHaveLength(1);
    expect(patches[0]!.path).toBe('/api/client');
    expect(patches[0]!.status).toBe(200);
    expect(patches[0]!.headers['X-SignalR-ConnectionId']).toBe('');
    const body = JSON.parse(patches[0]!.body) as Record<string, unknown>[];
    expect(body).toEqual([{ Id: picked, CommentAboutClient: 'Rappeler avant passage' }]);
  });
});
