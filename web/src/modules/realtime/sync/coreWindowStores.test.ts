// The snapshot between two windows' WebAssembly cores, along the page's path: built as bytes
// by the main window's core, copied as the sync channel copies it, applied by the detached
// window's core and read into that window's page stores.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../../../../tools/nodeCore.ts';
import { attachCore } from '../../../core/callCore';
import type { CoreModule } from '../../../core/coreModule';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { coreWindowStores } from './coreWindowStores';
import * as coreOps from '../../../core/ops.generated';

// Clients as the server sends them, without the required check boxes: each has findings.
const clients = ['a1', 'a2', 'a3'].map((n, i) => ({
  Id: `0000000${i}-0000-4000-8000-00000000000${i}`,
  Code: `CL${n}`,
  Name: `Client ${n}`,
}));

let main: CoreModule;
let detached: CoreModule;

beforeAll(async () => {
  [main, detached] = await Promise.all([loadNodeCore(), loadNodeCore()]);
  for (const [core, label] of [[main, 'main'], [detached, 'detached-1']] as const) {
    attachCore(core);
    coreOps.setLanguage('fr');
    coreOps.setWindowLabel(label);
  }
  attachCore(main);
  coreOps.loadRecords('client', clients);
  coreOps.setKnownTotalItems('client', 3);
  coreOps.updateItemLocally('client', clients[1]!.Id, { Name: 'Renommé' });
  main.takeChanges();
});

describe('window snapshot between two cores', () => {
  it('hands the records, the edit with its original and the findings to the detached page', () => {
    attachCore(main);
    const sent = coreWindowStores.buildSnapshot();
    const received = structuredClone({ payload: { snapshot: sent } }).payload.snapshot;
    attachCore(detached);
    coreWindowStores.applySnapshot(received);

    const store = getStoreByName('client')!;
    expect(store.getItems().map((r) => r.Id)).toEqual(clients.map((c) => c.Id));
    expect(store.getById(clients[1]!.Id)?.Name).toBe('Renommé');
    expect([...store.modifiedItemIds]).toEqual([clients[1]!.Id]);
    // Alike records share one entry of findings, given once and frozen once.
    const entries = clients.map((c) => store.mirror.validationState.get(c.Id));
    expect(store.hasValidationErrors(clients[0]!.Id)).toBe(true);
    expect(entries[0]).toBe(entries[2]);
    expect(Object.isFrozen(entries[0])).toBe(true);
    expect(coreOps.storeState('client')).toMatchObject({ lastKnownTotalItems: 3, cached: 3 });

    coreOps.revertItem('client', clients[1]!.Id);
    expect(coreOps.getById('client', clients[1]!.Id)?.Name).toBe('Client a2');
  });

  it('refuses damaged bytes and leaves the stores as they were', () => {
    attachCore(main);
    const bytes = coreWindowStores.buildSnapshot().core;
    attachCore(detached);
    const before = coreOps.storeState('client');
    expect(() => coreWindowStores.applySnapshot({ core: bytes.slice(0, bytes.length - 3) })).toThrowError(
      expect.objectContaining({ code: 'INVALID_ARGUMENT' }),
    );
    expect(coreOps.storeState('client')).toEqual(before);
  });
});
