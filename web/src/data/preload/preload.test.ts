import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../stores/storeRegistry';
import { PRELOAD_ENTRIES } from './PRELOAD_ENTRIES';
import { preloadAllStores } from './preloadAllStores';

const names = PRELOAD_ENTRIES.map((e) => e.store);
const ctx = useNodeCore(names);

describe('start-up preload', () => {
  it('loads the first page of every reference store, by user where the entry says so', async () => {
    for (const name of names) ctx.server.table(name, [{ Id: `${name}-1`, UserId: 'u1' }, { Id: `${name}-2`, UserId: 'u2' }]);
    await preloadAllStores({ id: 'u1' });
    const sent = new Map(ctx.server.requests.map((r) => [r.path, r.body as { PageSize: number; Page: number; Filters: unknown }]));
    expect(sent.size).toBe(17);
    for (const entry of PRELOAD_ENTRIES) {
      const body = sent.get(`${entry.store.toLowerCase()}/fetch`)!;
      expect([body.Page, body.PageSize]).toEqual([1, entry.pageSize]);
      expect(getStoreByName(entry.store)!.itemsCache.size).toBe(entry.byUser ? 1 : 2);
    }
    expect(sent.get('userconfig/fetch')!.Filters).toEqual({ Operator: 'AND', Conditions: [{ Rule: { UserId: 'u1' } }] });
  });

  it('a failing entry logs its line and the others load', async () => {
    for (const name of names) ctx.server.table(name, [{ Id: `${name}-1`, UserId: 'u1' }]);
    ctx.server.on((r) => (r.path === 'tariff/fetch' ? { status: 500, body: { Message: 'panne', ExceptionType: 'X' } } : undefined));
    await preloadAllStores({ id: 'u1' });
    const warn = console.warn as unknown as { mock: { calls: unknown[][] } };
    const failures = warn.mock.calls.filter((c) => String(c[0]).startsWith('[preload] échec'));
    expect(failures).toEqual([['[preload] échec tarifs (UCL_CLIENT_039):', 'panne']]);
    for (const name of names) expect(getStoreByName(name)!.itemsCache.size).toBe(name === 'tariff' ? 0 : 1);
  });

  it('a user with 600 saved views gets the first 500', async () => {
    for (const name of names) ctx.server.table(name, []);
    ctx.server.table('userListPreferences', Array.from({ length: 600 }, (_, i) => ({ Id: `view-${i}`, UserId: 'u1' })));
    await preloadAllStores({ id: 'u1' });
    expect(getStoreByName('userListPreferences')!.itemsCache.size).toBe(500);
  });
});
