import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../stores/storeRegistry';
import { entityRequestBatcher } from './entityRequestBatcher';

const ctx = useNodeCore(['technician']);

describe('record-label batcher', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('ids asked for within 200 ms go in one query; an id the server lacks is unavailable after it', async () => {
    ctx.server.table('technician', Array.from({ length: 11 }, (_, i) => ({ Id: `t${i}`, Name: `Tech ${i}` })));
    let batches = 0;
    const stop = entityRequestBatcher.subscribe(() => batches++);
    for (let row = 0; row < 50; row++) entityRequestBatcher.requestEntityById('technician', `t${row % 12}`);
    expect(ctx.server.requests).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(200);
    stop();
    expect(ctx.server.requests).toHaveLength(1);
    expect((ctx.server.requests[0]!.body as { PageSize: number }).PageSize).toBe(12);
    expect(batches).toBe(1);
    expect(getStoreByName('technician')!.getById('t3')).toBeDefined();
    expect(entityRequestBatcher.isUnavailable('technician', 't11')).toBe(true);
    entityRequestBatcher.requestEntityById('technician', 't11');
    entityRequestBatcher.requestEntityById('technician', 't3');
    await vi.advanceTimersByTimeAsync(5000);
    expect(ctx.server.requests).toHaveLength(1);
  });

  it('a failing query is retried 2 s later and its ids are unavailable after 3 attempts', async () => {
    ctx.server.on(() => ({ status: 500, body: { Message: 'panne', ExceptionType: 'X' } }));
    entityRequestBatcher.requestEntityById('technician', 'x1');
    await vi.advanceTimersByTimeAsync(200);
    expect(ctx.server.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1999);
    expect(ctx.server.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(ctx.server.requests).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(2000);
    expect(ctx.server.requests).toHaveLength(3);
    expect(entityRequestBatcher.isUnavailable('technician', 'x1')).toBe(true);
    await vi.advanceTimersByTimeAsync(10000);
    expect(ctx.server.requests).toHaveLength(3);
  });

  it('a failure of a concurrent query of the same store does not fail the batch', async () => {
    ctx.server.table('technician', [{ Id: 'ok1' }]);
    // The batch's query answers late; meanwhile another query of the store fails.
    ctx.server.on((r) => {
      const size = (r.body as { PageSize?: number }).PageSize;
      if (size === 7) return { status: 500, body: { Message: 'autre', ExceptionType: 'X' } };
      if (size === 1) return { status: 200, body: { Page: 1, PageSize: 1, TotalItems: 1, TotalPages: 1, Data: [{ Id: 'ok1' }] }, delayMs: 50 };
      return undefined;
    });
    entityRequestBatcher.requestEntityById('technician', 'ok1');
    await vi.advanceTimersByTimeAsync(200);
    await getStoreByName('technician')!.getAll(7);
    await vi.advanceTimersByTimeAsync(100);
    expect(ctx.toasts.map((t) => t.message)).toEqual(['autre']);
    expect(entityRequestBatcher.isUnavailable('technician', 'ok1')).toBe(false);
    expect(getStoreByName('technician')!.getById('ok1')).toBeDefined();
  });
});
