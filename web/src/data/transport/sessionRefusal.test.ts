import { describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getApiActionService } from '../actions/getApiActionService';
import { deleteDocument } from '../files/documentFiles';
import { getStoreByName } from '../stores/storeRegistry';
import { sessionLink } from './sessionLink';

const ctx = useNodeCore(['client']);
const client = () => getStoreByName('client')!;

/** The server refuses the session of every request carrying the first token. */
function refusingTheFirstToken() {
  ctx.server.on((r) => (r.headers.authorization === 'Bearer test-token' ? { status: 401, body: { Message: "Jeton d'authentification expiré" } } : undefined));
  ctx.server.table('client', [{ Id: 'c1', Name: 'Martin' }]);
}

describe('a request refused for the session', () => {
  it.each([
    { name: 'is sent again with the new token once signed in again', signsIn: true, bearers: ['Bearer test-token', 'Bearer renewed'], items: 1 },
    { name: 'fails as refused when the session is given up', signsIn: false, bearers: ['Bearer test-token'], items: 0 },
  ])('$name', async ({ signsIn, bearers, items }) => {
    refusingTheFirstToken();
    const asked = vi.fn(async () => {
      if (signsIn) ctx.token.value = 'renewed';
      return signsIn;
    });
    sessionLink.setSessionRefusedHandler(asked);
    const page = await client().getAll();
    expect(asked).toHaveBeenCalledTimes(1);
    expect(ctx.server.requests.map((r) => r.headers.authorization)).toEqual(bearers);
    expect(page.itemIds).toHaveLength(items);
    sessionLink.setSessionRefusedHandler(async () => false);
  });

  it('does not ask again when another request already had the session made again', async () => {
    refusingTheFirstToken();
    const asked = vi.fn(async () => true);
    sessionLink.setSessionRefusedHandler(asked);
    expect(await sessionLink.sessionRefused('test-token')).toBe(true);
    ctx.token.value = 'renewed';
    expect(await sessionLink.sessionRefused('test-token')).toBe(true);
    expect(asked).toHaveBeenCalledTimes(1);
    sessionLink.setSessionRefusedHandler(async () => false);
  });

  it('an action is sent again with the new token too', async () => {
    ctx.server.on((r) =>
      r.headers.authorization === 'Bearer test-token' ? { status: 401, body: {} } : r.path === 'contract/k1/bill' ? { status: 200, body: { ok: 1 } } : undefined,
    );
    sessionLink.setSessionRefusedHandler(async () => {
      ctx.token.value = 'renewed';
      return true;
    });
    const answer = await getApiActionService().post('contract/k1/bill');
    expect(answer).toMatchObject({ ok: true, status: 200, data: { ok: 1 } });
    expect(ctx.server.requests.map((r) => r.headers.authorization)).toEqual(['Bearer test-token', 'Bearer renewed']);
    sessionLink.setSessionRefusedHandler(async () => false);
  });

  it('a file deleted is sent again with the new token too', async () => {
    ctx.server.on((r) =>
      r.headers.authorization === 'Bearer test-token' ? { status: 401, body: {} } : r.path === 'files/delete/d1' ? { status: 200, body: {} } : undefined,
    );
    sessionLink.setSessionRefusedHandler(async () => {
      ctx.token.value = 'renewed';
      return true;
    });
    await deleteDocument('d1');
    expect(ctx.server.requests.map((r) => [r.method, r.headers.authorization])).toEqual([
      ['DELETE', 'Bearer test-token'],
      ['DELETE', 'Bearer renewed'],
    ]);
    sessionLink.setSessionRefusedHandler(async () => false);
  });
});

describe('a server that cannot be reached', () => {
  it('is said in the user\'s words, for a query as for an action', async () => {
    vi.stubGlobal('fetch', () => Promise.reject(new TypeError('Failed to fetch')));
    await client().getAll();
    expect(ctx.toasts.map((t) => t.message)).toEqual(["Le serveur n'est pas joignable."]);
    await expect(getApiActionService().post('contract/k1/bill')).rejects.toThrow("Le serveur n'est pas joignable.");
  });
});
