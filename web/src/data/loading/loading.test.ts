import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../stores/storeRegistry';
import { createPageLoader } from './createPageLoader';
import { fetchAllPages } from './fetchAllPages';
import { fetchAllPagesOnce } from './fetchAllPagesOnce';

const ctx = useNodeCore(['article', 'client']);
const article = () => getStoreByName('article')!;
const rows = (n: number, prefix = 'a') => Array.from({ length: n }, (_, i) => ({ Id: `${prefix}${i + 1}`, Label: `Article ${i + 1}` }));

describe('loading and paging', () => {
  it('getAll asks for 50 records by default and stores call it with their own size', async () => {
    ctx.server.table('article', rows(120));
    const first = await article().getAll();
    expect(first).toMatchObject({ currentPage: 1, totalPages: 3, totalItems: 120 });
    expect(first.itemIds).toHaveLength(50);
    await article().getAll(200);
    expect(ctx.server.requests.map((r) => (r.body as { PageSize: number }).PageSize)).toEqual([50, 200]);
    expect(article().lastKnownTotalItems).toBe(120);
  });

  it('1,200 records load as 3 requests of 500', async () => {
    ctx.server.table('article', rows(1200));
    await fetchAllPages(article());
    const sent = ctx.server.requestsTo('article/fetch').map((r) => r.body as { Page: number; PageSize: number });
    expect(sent.map((b) => [b.Page, b.PageSize]).sort()).toEqual([
      [1, 500],
      [2, 500],
      [3, 500],
    ]);
    expect(article().itemsCache.size).toBe(1200);
    expect(article().isCacheComplete()).toBe(true);
  });

  it('fetchAllPagesOnce loads a store once for the life of the page', async () => {
    ctx.server.table('client', rows(3, 'c'));
    const store = getStoreByName('client')!;
    await Promise.all([fetchAllPagesOnce(store), fetchAllPagesOnce(store)]);
    await fetchAllPagesOnce(store);
    expect(ctx.server.requests).toHaveLength(1);
  });

  it('a record cached with local changes keeps them when a query returns it again', async () => {
    ctx.server.table('article', rows(2));
    await article().getAll();
    article().updateItemLocally('a1', { Label: 'Changed here' });
    await article().getAll();
    expect(article().getById('a1')!.Label).toBe('Changed here');
    expect(article().isItemModified('a1')).toBe(true);
  });

  it('a getAll for one cached id answers at once, without a request', async () => {
    ctx.server.table('article', rows(2));
    await article().getAll();
    const before = ctx.server.requests.length;
    const page = await article().getAll(50, 1, { Operator: 'AND', Conditions: [{ Rule: { Id: 'a2' } }] });
    expect(page).toEqual({ itemIds: ['a2'], currentPage: 1, totalPages: 1, totalItems: 1 });
    expect(ctx.server.requests.length).toBe(before);
  });

  it('two page answers arriving out of order leave the later request\'s rows', async () => {
    ctx.server.table('article', rows(100));
    ctx.server.on((r) => ((r.body as { Page?: number } | undefined)?.Page === 1 ? { ...slowPage(r.body), delayMs: 60 } : undefined));
    const loader = createPageLoader(article());
    const earlier = loader.load({ page: 1, pageSize: 10 });
    const later = loader.load({ page: 2, pageSize: 10 });
    const [a, b] = await Promise.all([earlier, later]);
    expect(a).toBeNull();
    expect(b!.itemIds[0]).toBe('a11');
  });
});

function slowPage(body: unknown) {
  const q = body as { Page: number; PageSize: number };
  const data = rows(100).slice((q.Page - 1) * q.PageSize, q.Page * q.PageSize);
  return { status: 200, body: { Page: q.Page, PageSize: q.PageSize, TotalItems: 100, TotalPages: 10, Data: data } };
}
