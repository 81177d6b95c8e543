import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { dashboardTileOps } from './dashboardTileOps';
import { loadTileData } from './loadTileData';

const ctx = useNodeCore([]);

type Body = { Page: number; PageSize: number; Filters: unknown };

describe('loading a tile', () => {
  it('counts with one record of page 1 and sends the tile filter', async () => {
    ctx.server.on((r) => (r.path === 'contract/fetch' ? { status: 200, body: { TotalItems: 1234, TotalPages: 1234, Data: [{ Id: 'c1' }] } } : undefined));
    const query = dashboardTileOps.query('expiredContracts', '2026-05-04')!;
    expect(await loadTileData(query)).toEqual({ kind: 'count', count: 1234 });
    const body = ctx.server.requestsTo('contract/fetch')[0]!.body as Body;
    expect(body).toMatchObject({ Page: 1, PageSize: 1 });
    expect(JSON.stringify(body.Filters)).toContain('"Deadline":"<2026-05-04"');
  });

  it.each([
    { name: 'stops after the last page', total: 1200, maxItems: 10_000, pages: 3, read: 1200, truncated: false },
    { name: 'caps the pages at the most wanted', total: 1200, maxItems: 600, pages: 2, read: 600, truncated: true },
  ])('reads a list in pages of 500: $name', async ({ total, maxItems, pages, read, truncated }) => {
    ctx.server.on((r) => {
      if (r.path === 'technician/fetch') return { status: 200, body: { TotalItems: 1, TotalPages: 1, Data: [{ Id: 't1', Name: 'Ana' }] } };
      if (r.path !== 'appointment/fetch') return undefined;
      const { Page, PageSize } = r.body as Body;
      const count = Math.max(0, Math.min(PageSize, total - (Page - 1) * PageSize));
      return { status: 200, body: { TotalItems: total, TotalPages: Math.ceil(total / PageSize), Data: Array.from({ length: count }, (_, i) => ({ Id: `a${Page}-${i}` })) } };
    });
    const data = await loadTileData(dashboardTileOps.query('appointmentsByTechnician', '2026-05-04')!, maxItems);
    expect(ctx.server.requestsTo('appointment/fetch')).toHaveLength(pages);
    expect(data).toMatchObject({ kind: 'items', truncated, references: { technician: [{ Id: 't1', Name: 'Ana' }] } });
    expect(data.kind === 'items' && data.items.length).toBe(read);
  });

  it('lets a failed count through, for the tile to show its empty state', async () => {
    ctx.server.on(() => ({ status: 500, body: { Message: 'boom', ExceptionType: 'X' } }));
    await expect(loadTileData(dashboardTileOps.query('callsToProcess')!)).rejects.toMatchObject({ message: 'boom' });
  });
});
