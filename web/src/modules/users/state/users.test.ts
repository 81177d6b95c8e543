import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { preloadAllStores } from '../../../data/preload/preloadAllStores';
import { seedCurrentUser } from './seedCurrentUser';
import { useUserStore } from './useUserStore';

const ctx = useNodeCore([]);
const U = '0b5e3f1a-6c1d-4e2a-9f00-00000000000a';
let n = 0;
const fresh = () => `0b5e3f1a-6c1d-4e2a-9f00-${String(++n).padStart(12, '0')}`;
const RECORD = { GroupId: 2, Username: 'p.durand', Email: 'p@x.fr', LastLoginAt: '2026-12-01T08:00:00', IsConnected: false };

describe('user information cache', () => {
  it('fetches a user once, with the bearer token, and answers from the cache after', async () => {
    const id = fresh();
    ctx.server.on((r) => (r.path === `User/informations/${id}` ? { status: 200, body: { Id: id, ...RECORD } } : undefined));
    const first = await useUserStore.getState().getOrFetch(id);
    const second = await useUserStore.getState().getOrFetch(id);
    expect(first).toEqual({ Id: id, ...RECORD });
    expect(second).toBe(first);
    expect(ctx.server.requests).toHaveLength(1);
    expect(ctx.server.requests[0]!.headers).toMatchObject({ accept: 'application/json', authorization: 'Bearer test-token' });
  });

  it.each([
    ['a refusal', () => ({ status: 404, body: { Message: 'Utilisateur introuvable' } })],
    ['an answer that is not a user', () => ({ status: 200, body: { Username: 'sans id' } })],
    ['an answer with a wrong field type', () => ({ status: 200, body: { Id: 'x', IsConnected: 'oui' } })],
  ])('after %s the id answers null and is never asked again', async (_name, answer) => {
    const id = fresh();
    ctx.server.on(answer);
    expect(await useUserStore.getState().getOrFetch(id)).toBeNull();
    expect(await useUserStore.getState().getOrFetch(id)).toBeNull();
    expect(ctx.server.requests).toHaveLength(1);
    expect(useUserStore.getState().failedIds.has(id)).toBe(true);
    expect(console.error).toHaveBeenCalledWith(`[userStore] Failed to fetch user ${id}:`, expect.any(Error));
  });

  it('asks nothing without a session token, nor for an id already being fetched', async () => {
    ctx.token.value = null;
    expect(await useUserStore.getState().getOrFetch(fresh())).toBeNull();
    ctx.token.value = 'test-token';
    const id = fresh();
    ctx.server.on(() => ({ status: 200, body: { Id: id, ...RECORD }, delayMs: 5 }));
    const pending = useUserStore.getState().getOrFetch(id);
    expect(await useUserStore.getState().getOrFetch(id)).toBeNull();
    expect(await pending).toMatchObject({ Id: id });
    expect(ctx.server.requests).toHaveLength(1);
  });

  it('seeding writes the signed-in user and clears a failure; the start-up preload seeds it', async () => {
    ctx.server.on(() => ({ status: 500 }));
    await useUserStore.getState().getOrFetch(U);
    seedCurrentUser({ id: U, username: 'claire', lastLogin: new Date(Date.UTC(2026, 11, 16, 7, 30)) });
    expect(useUserStore.getState().getCached(U)).toEqual({
      Id: U, GroupId: null, Username: 'claire', Email: null, LastLoginAt: '2026-12-16T07:30:00.000Z', IsConnected: true,
    });
    expect(useUserStore.getState().failedIds.has(U)).toBe(false);
    seedCurrentUser({ username: 'sans id' });
    const other = fresh();
    await preloadAllStores({ id: other, username: 'p.durand' } as { id: string });
    expect(useUserStore.getState().getCached(other)).toMatchObject({ Username: 'p.durand', IsConnected: true });
  });
});
