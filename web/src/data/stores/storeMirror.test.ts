import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getAllStoreNames, getStoreByName, hasStore, stores } from './storeRegistry';

const ctx = useNodeCore(['vat', 'site', 'address', 'device']);
const vat = () => getStoreByName('vat')!;

describe('the page copy of a store', () => {
  it('knows the stores by endpoint and has none for catalogue entities without one', () => {
    expect(hasStore('client')).toBe(true);
    expect(getStoreByName('auditLog')).toBeUndefined();
    expect(getAllStoreNames()).toHaveLength(173);
    expect(stores.client).toBe(getStoreByName('client'));
    expect(getStoreByName('client')).toBe(getStoreByName('client'));
  });

  it('hands out frozen records, and a new object only for the record that changed', async () => {
    ctx.server.table('vat', [
      { Id: 'v1', Label: 'TVA 20', Rate: 20 },
      { Id: 'v2', Label: 'TVA 10', Rate: 10 },
    ]);
    await vat().getAll();
    const v1 = vat().getById('v1')!;
    const v2 = vat().getById('v2')!;
    expect(Object.isFrozen(v1)).toBe(true);
    const woken: string[] = [];
    vat().mirror.subscribeRecord('v1', () => woken.push('v1'));
    vat().mirror.subscribeRecord('v2', () => woken.push('v2'));
    let storeWakes = 0;
    vat().mirror.subscribe(() => storeWakes++);
    vat().updateItemLocally('v2', { Label: 'TVA 10 %' });
    expect(woken).toEqual(['v2']);
    expect(storeWakes).toBe(1);
    expect(vat().getById('v1')).toBe(v1);
    expect(vat().getById('v2')).not.toBe(v2);
    expect(vat().getById('v2')!.Label).toBe('TVA 10 %');
    expect([...vat().modifiedItemIds]).toEqual(['v2']);
  });

  it('tells the records written, removed or validated again since a change mark, and nothing across an emptying', async () => {
    ctx.server.table('vat', [
      { Id: 'v1', Label: 'TVA 20', Rate: 20 },
      { Id: 'v2', Label: 'TVA 10', Rate: 10 },
      { Id: 'v3', Label: 'TVA 5,5', Rate: 5.5 },
    ]);
    await vat().getAll();
    const mirror = vat().mirror;
    const mark = mirror.changeMark;
    expect(mirror.idsChangedSince(mark)).toEqual([]);
    vat().updateItemLocally('v2', { Label: 'TVA 10 %' });
    const afterOne = mirror.changeMark;
    vat().updateItemLocally('v2', { Rate: 10.5 });
    vat().deleteFromWebSocket(['v3']);
    vat().addFromWebSocket([{ Id: 'v4', Label: 'TVA 0', Rate: 0 }]);
    expect(mirror.idsChangedSince(mark)).toEqual(['v2', 'v3', 'v4']);
    expect(mirror.idsChangedSince(afterOne)).toEqual(['v2', 'v3', 'v4']);
    expect(mirror.idsChangedSince(mirror.changeMark)).toEqual([]);
    // A save's start and answer move no record.
    const beforeSave = mirror.changeMark;
    vat().setKnownTotalItems(3);
    expect(mirror.idsChangedSince(beforeSave)).toEqual([]);
    vat().reset();
    expect(mirror.idsChangedSince(mark)).toBeUndefined();
    expect(mirror.idsChangedSince(mirror.changeMark)).toEqual([]);
  });

  it('an edit that changes nothing wakes nobody and marks nothing', async () => {
    ctx.server.table('vat', [{ Id: 'v1', Label: 'TVA 20', Rate: 20 }]);
    await vat().getAll();
    let wakes = 0;
    vat().mirror.subscribe(() => wakes++);
    vat().updateItemLocally('v1', { Rate: 20 });
    expect(wakes).toBe(0);
    expect(vat().isItemModified('v1')).toBe(false);
  });

  it.each([
    ['an edit of a record', (id: string) => vat().updateItemLocally(id, { Rate: 5.5 }), true],
    ['a new record', () => void vat().createItemLocally({ Label: 'TVA 2,1', Rate: 2.1 }), true],
    ['a record marked for deletion', (id: string) => vat().markForDeletion(id), true],
    ['a record persisted (a save answered)', (id: string) => vat().markPersisted([id]), false],
    ['nothing changed', () => undefined, false],
  ])('counts a change of the records, their validation or the created and deleted sets: %s', async (_case, change, moves) => {
    ctx.server.table('vat', [{ Id: 'v1', Label: 'TVA 20', Rate: 20 }]);
    await vat().getAll();
    vat().updateItemLocally('v1', { Label: 'TVA 20 %' });
    const before = vat().mirror.recordsVersion;
    change('v1');
    expect(vat().mirror.recordsVersion !== before).toBe(moves);
  });

  it('creation gives a version 7 id and marking a new record for deletion removes it', () => {
    const id = vat().createItemLocally({ Label: 'TVA 5,5', Rate: 5.5 });
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(vat().isItemCreated(id)).toBe(true);
    expect(vat().getPendingCount()).toBe(1);
    vat().markForDeletion(id);
    expect(vat().getById(id)).toBeUndefined();
    expect(vat().getPendingCount()).toBe(0);
  });
});

describe('store extras', () => {
  it('a site loads with its address and its first 100 devices, or fails naming it', async () => {
    const { server } = ctx;
    server.table('site', [{ Id: 's1', Name: 'Chaufferie', AddressId: 'ad1', address: { Id: 'ad1', City: 'Lyon' } }]);
    server.table('device', [{ Id: 'dv1', SiteId: 's1' }, { Id: 'dv2', SiteId: 'other' }]);
    const site = await getStoreByName('site')!.loadRelations('s1');
    expect(site).toMatchObject({ Id: 's1', Name: 'Chaufferie' });
    expect(getStoreByName('address')!.getById('ad1')).toMatchObject({ City: 'Lyon' });
    expect(getStoreByName('device')!.getById('dv1')).toBeDefined();
    const deviceQuery = server.requestsTo('device/fetch')[0]!.body as { PageSize: number };
    expect(deviceQuery.PageSize).toBe(100);
    await expect(getStoreByName('site')!.loadRelations('nope')).rejects.toThrow('Site nope not found');
  });
});
