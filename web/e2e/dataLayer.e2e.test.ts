// The page's data layer in Chromium against the devserver: loading, paging and editing
// clients, and the requests the devserver saw.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type Harness, type HarnessGlobals, startHarness } from './devserverPage';

let h: Harness;
beforeAll(async () => {
  h = await startHarness('small');
});
afterAll(async () => {
  await h?.close();
});

describe('data layer against the devserver', () => {
  it('loads a page of clients into the store, with the bearer, and edits one locally', async () => {
    await h.clearRequestLog();
    const result = await h.page.evaluate(async () => {
      const clients = (globalThis as unknown as HarnessGlobals).dataLayer.getStoreByName('client')!;
      const page = await clients.getAll(20);
      const id = page.itemIds[0]!;
      const before = clients.getById(id)!;
      clients.updateItemLocally(id, { Email: 'nouvelle.adresse@example.fr' });
      const after = clients.getById(id)!;
      return {
        page,
        cached: clients.itemsCache.size,
        frozen: Object.isFrozen(after),
        replaced: before !== after,
        email: after.Email,
        modified: [...clients.modifiedItemIds],
        id,
        toasts: (globalThis as unknown as HarnessGlobals).dataLayer.toasts,
      };
    });
    expect(result.toasts).toEqual([]);
    expect(result.page.itemIds.length).toBeGreaterThan(0);
    expect(result.cached).toBe(result.page.itemIds.length);
    expect(result).toMatchObject({ frozen: true, replaced: true, email: 'nouvelle.adresse@example.fr', modified: [result.id] });
    const log = await h.requestLog();
    const fetches = log.filter((e) => e.path === '/api/client/fetch');
    expect(fetches).toHaveLength(1);
    expect(fetches[0]!.status).toBe(200);
    expect(JSON.parse(fetches[0]!.body)).toMatchObject({ Page: 1, PageSize: 20 });
  });

  it('loads every page of a store in pages of 500', async () => {
    await h.clearRequestLog();
    const total = await h.page.evaluate(async () => {
      const store = (globalThis as unknown as HarnessGlobals).dataLayer.getStoreByName('address')!;
      const pages = await (globalThis as unknown as HarnessGlobals).dataLayer.fetchAllPages(store);
      return { total: pages[0]!.totalItems, pages: pages.length, cached: store.itemsCache.size };
    });
    expect(total.cached).toBe(total.total);
    expect(total.pages).toBe(Math.max(1, Math.ceil(total.total / 500)));
    const sizes = (await h.requestLog()).filter((e) => e.path === '/api/address/fetch').map((e) => JSON.parse(e.body).PageSize);
    expect(sizes.every((s: number) => s === 500)).toBe(true);
  });

  it('the preload loads the reference stores', async () => {
    const loaded = await h.page.evaluate(async () => {
      await (globalThis as unknown as HarnessGlobals).dataLayer.preloadAllStores({ id: '0b5e3f1a-6c1d-4e2a-9f00-000000000001' });
      return { vat: (globalThis as unknown as HarnessGlobals).dataLayer.getStoreByName('vat')!.itemsCache.size, toasts: (globalThis as unknown as HarnessGlobals).dataLayer.toasts.length };
    });
    expect(loaded.toasts).toBe(0);
    expect(loaded.vat).toBeGreaterThan(0);
  });

  it('an action route the server does not offer yet ends as "not-implemented"', async () => {
    const outcome = await h.page.evaluate(async () => {
      const d = (globalThis as unknown as HarnessGlobals).dataLayer;
      const raw = await d.getApiActionService().post('quotation/00000000-0000-4000-8000-000000000000/send-email');
      return { status: raw.status, strict: d.toUcaOutcome(raw), pending: d.toUcaOutcomePendingRoute(raw) };
    });
    expect(outcome.pending).toEqual({ outcome: 'not-implemented' });
    if (outcome.status === 501) expect(outcome.strict).toEqual({ outcome: 'not-implemented' });
  });
});
