import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import type { StoreEvent, StoreSyncMessage } from '../../core/coreTypes';
import { getStoreByName } from '../stores/storeRegistry';
import { storeEventBus } from './storeEventBus';
import { storeSyncOutbox } from './storeSyncOutbox';

const ctx = useNodeCore(['depot']);

describe('store events and messages for other windows', () => {
  it('an edit posts its event on the bus and a store-sync message, after the store is in step', async () => {
    ctx.server.table('depot', [{ Id: 'd1', Label: 'Central' }]);
    const depot = getStoreByName('depot')!;
    await depot.getAll();
    const events: StoreEvent[] = [];
    const messages: StoreSyncMessage[] = [];
    let seenLabel: unknown;
    const stopBus = storeEventBus.subscribe((e) => {
      events.push(e);
      seenLabel = depot.getById('d1')?.Label;
    });
    const stopOutbox = storeSyncOutbox.subscribe((m) => messages.push(m));
    depot.updateItemLocally('d1', { Label: 'Nord' });
    stopBus();
    stopOutbox();
    expect(events.map((e) => [e.kind, e.entity, e.id])).toEqual([['update', 'depot', 'd1']]);
    expect(seenLabel).toBe('Nord');
    expect(messages).toHaveLength(1);
    expect(messages[0]).toMatchObject({ entity: 'depot', action: 'update', tracking: { addModified: ['d1'] } });
  });

  it('a failing listener does not stop the others', () => {
    const seen: string[] = [];
    const a = storeEventBus.subscribe(() => {
      throw new Error('broken');
    });
    const b = storeEventBus.subscribe((e) => seen.push(e.kind));
    storeEventBus.emit({ kind: 'parameterMissing', name: 'X' });
    a();
    b();
    expect(seen).toEqual(['parameterMissing']);
  });
});
