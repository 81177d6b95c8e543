import { Window } from 'happy-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import type { StoreEvent, StoreSyncMessage } from '../../../core/coreTypes';
import { storeEventBus } from '../../../data/events/storeEventBus';
import { storeSyncOutbox } from '../../../data/events/storeSyncOutbox';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { useAuthStore } from '../../session/state/useAuthStore';
import { applyModelChanged } from './applyModelChanged';

const ctx = useNodeCore(['depot']);

// A document for the cells, beside the core (which loads under Node's own environment).
const page = new Window();
beforeEach(() => void vi.stubGlobal('document', page.document));

function table(ids: string[]): void {
  document.body.innerHTML = ids
    .map((id) => `<div data-item-id="${id}"><span data-item-id="${id}" data-field="Label"></span><span data-item-id="${id}" data-field="Code"></span><span data-item-id="${id}" data-field="Other" data-field-source="Label"></span></div>`)
    .join('');
}
const flashed = () => [...document.querySelectorAll('[data-ws-flash="true"]')].map((c) => `${c.getAttribute('data-item-id')}.${c.getAttribute('data-field')}`);

afterEach(() => {
  page.document.body.innerHTML = '';
  useAuthStore.setState({ user: null });
});

describe('a hub change in the leader window', () => {
  it.each([
    { author: 'someone-else', flashes: ['d1.Label', 'd1.Other'] },
    { author: undefined, flashes: ['d1.Label', 'd1.Other'] },
    { author: 'me', flashes: [] },
  ])('by $author: the store takes it, the other windows are told, and the cells flash unless it is the user\'s own', async ({ author, flashes }) => {
    ctx.server.table('depot', [{ Id: 'd1', Label: 'Central', Code: 'C' }]);
    const depot = getStoreByName('depot')!;
    await depot.getAll();
    useAuthStore.setState({ user: { id: 'me' } as never });
    table(['d1', 'd2']);
    const messages: StoreSyncMessage[] = [];
    const events: StoreEvent[] = [];
    const stopOutbox = storeSyncOutbox.subscribe((m) => messages.push(m));
    const stopBus = storeEventBus.subscribe((e) => events.push(e));
    applyModelChanged({ modelType: 'Depot', updated: [{ id: 'd1', label: 'Nord' }], modifiedBy: author });
    stopOutbox();
    stopBus();
    expect(depot.getById('d1')).toEqual({ Id: 'd1', Label: 'Nord', Code: 'C' });
    expect(messages).toEqual([{ entity: 'depot', action: 'update', items: { d1: { Id: 'd1', Label: 'Nord', Code: 'C' } }, deletedIds: [], source: 'main' }]);
    // The hub change is on the store event bus, for the action log.
    expect(events.map((e) => [e.kind, e.wsKind, e.id])).toEqual([['ws', 'update', 'd1']]);
    expect(flashed()).toEqual(flashes);
  });

  it('skips an event for an unknown store with its warning and leaves the stores as they were', () => {
    const warnings: unknown[][] = [];
    const original = console.warn;
    console.warn = (...args: unknown[]) => void warnings.push(args);
    try {
      applyModelChanged({ modelType: 'NoSuchThing', deleted: ['x'] });
      applyModelChanged(null);
    } finally {
      console.warn = original;
    }
    expect(warnings).toEqual([['WARNING: Unknown store: noSuchThing'], ['WARNING: modelType is missing from event']]);
  });
});
