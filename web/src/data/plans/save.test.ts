import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../stores/storeRegistry';
import { SaveError } from './SaveError';

const ctx = useNodeCore(['depot']);
const D1 = '0190a000-0000-7000-8000-000000000001';
const D2 = '0190a000-0000-7000-8000-000000000002';
const depot = () => getStoreByName('depot')!;

async function loaded() {
  ctx.server.table('depot', [
    { Id: D1, Label: 'Central' },
    { Id: D2, Label: 'Nord' },
  ]);
  await depot().getAll();
  ctx.server.requests.length = 0;
}

describe('saving from the page', () => {
  it('saveAll sends the new, the deleted and the changed records in that order, and the store is clean after', async () => {
    await loaded();
    ctx.connectionId.value = 'hub-1';
    const created = depot().createItemLocally({ Label: 'Sud' });
    depot().updateItemLocally(D1, { Label: 'Central bis' });
    depot().markForDeletion(D2);
    ctx.server.on((r) => {
      if (r.method === 'POST' && r.path === 'depot') return { status: 200, body: { CreatedModels: r.body, SkippedModels: [], IsSuccess: true } };
      if (r.method === 'DELETE') return { status: 200, body: { Data: [{ Id: D2, IsSuccess: true }], IsSuccess: true } };
      if (r.method === 'PATCH') return { status: 200, body: { SyncedModels: [{ Id: D1 }], SkippedModels: [], IsSuccess: true } };
      return undefined;
    });
    const outcome = await depot().saveAll();
    expect(outcome).toMatchObject({ ok: true, status: 'saved' });
    expect(ctx.server.requests.map((r) => r.method)).toEqual(['POST', 'DELETE', 'PATCH']);
    expect(ctx.server.requests[2]!.body).toEqual([{ Id: D1, Label: 'Central bis' }]);
    expect(ctx.server.requests.every((r) => r.headers['x-signalr-connectionid'] === 'hub-1')).toBe(true);
    expect(depot().getPendingCount()).toBe(0);
    expect(depot().getById(D2)).toBeUndefined();
    expect(depot().getById(created)).toBeDefined();
  });

  it.each([
    { how: 'a changed record (its change batch)', created: false },
    { how: 'a new record (its creation batch)', created: true },
  ])('$how edited while its save is on its way keeps that edit, still to save, and the next save sends only it', async ({ created }) => {
    await loaded();
    const id = created ? depot().createItemLocally({ Label: 'Sud', Code: 'S' }) : D1;
    depot().updateItemLocally(id, { Label: 'Avant', Code: 'A' });
    ctx.server.on((r) => {
      // The server answers the record as it stored it, with a value of its own.
      if (r.method === 'POST') return { status: 200, body: { CreatedModels: (r.body as object[]).map((m) => ({ ...m, Number: 7 })), SkippedModels: [], IsSuccess: true }, delayMs: 30 };
      if (r.method === 'PATCH') return { status: 200, body: { SyncedModels: (r.body as { Id: string }[]).map((m) => ({ Id: m.Id })), SkippedModels: [], IsSuccess: true }, delayMs: 30 };
      return undefined;
    });
    const first = depot().save(id);
    await new Promise((resolve) => setTimeout(resolve, 5));
    depot().updateItemLocally(id, { Label: 'Pendant' });
    await first;
    expect(depot().getById(id)).toMatchObject({ Label: 'Pendant', Code: 'A', ...(created ? { Number: 7 } : {}) });
    expect(depot().isItemModified(id)).toBe(true);
    expect(depot().isItemCreated(id)).toBe(false);
    await depot().save(id);
    const bodies = ctx.server.requests.filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch')).map((r) => [r.method, r.body]);
    expect(bodies.at(-1)).toEqual(['PATCH', [{ Id: id, Label: 'Pendant' }]]);
    expect(bodies).toHaveLength(2);
    expect(depot().isItemModified(id)).toBe(false);
  });

  it('a refused change batch shows "Erreur de sauvegarde" and rejects; the record stays modified', async () => {
    await loaded();
    depot().updateItemLocally(D1, { Label: 'Refusé' });
    ctx.server.on((r) => (r.method === 'PATCH' ? { status: 400, body: { SkippedModels: [{ Id: D1, Errors: ['Libellé déjà utilisé'] }] } } : undefined));
    const failure = await depot().save(D1).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(SaveError);
    expect((failure as SaveError).message).toContain('Libellé déjà utilisé');
    expect(ctx.toasts.map((t) => t.title)).toEqual(['Erreur de sauvegarde']);
    expect(depot().isItemModified(D1)).toBe(true);
  });

  it('without a token nothing is sent and the save fails', async () => {
    await loaded();
    depot().updateItemLocally(D1, { Label: 'Sans session' });
    ctx.token.value = null;
    await expect(depot().save(D1)).rejects.toThrow("Token d'authentification manquant");
    expect(ctx.server.requests).toHaveLength(0);
    expect(depot().isItemModified(D1)).toBe(true);
  });

  it('reverting a modified record gives back its loaded values', async () => {
    await loaded();
    depot().updateItemLocally(D1, { Label: 'Temporaire' });
    depot().revertItem(D1);
    expect(depot().getById(D1)!.Label).toBe('Central');
    expect(depot().isItemModified(D1)).toBe(false);
  });

  it('a record with validation errors is not sent: "Sauvegarde impossible", and the outcome says so', async () => {
    await loaded();
    depot().addItemToCache({ Id: 'not-a-uuid', Label: 'Mal formé' });
    depot().updateItemLocally('not-a-uuid', { Label: 'Toujours mal formé' });
    const outcome = await depot().save('not-a-uuid');
    expect(outcome).toMatchObject({ ok: false, status: 'invalid' });
    expect(ctx.server.requests).toHaveLength(0);
    expect(ctx.toasts).toHaveLength(1);
    expect(ctx.toasts[0]!.title).toBe('Sauvegarde impossible');
    expect(ctx.toasts[0]!.message).toMatch(/^• /);
  });
});

