// An edit crosses into the core once: the call carries the page's clock and answers the
// changes it made, which the page's copies of the stores then show. Counted on the real
// WebAssembly core, every function of the binding the page calls.
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { attachCore } from '../src/core/callCore';
import type { CoreModule } from '../src/core/coreModule';
import { getStoreByName } from '../src/data/stores/storeRegistry';
import type { EntityStore } from '../src/data/stores/EntityStore';
import { loadNodeCore } from '../tools/nodeCore.ts';

let core: CoreModule;
const crossings: string[] = [];

/** The module with each of its functions counted when called. */
function counted(module: CoreModule): CoreModule {
  return new Proxy(module, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      return (...args: unknown[]) => {
        crossings.push(args.length > 0 && typeof args[0] === 'string' ? `${String(key)}:${args[0]}` : String(key));
        return (value as (...a: unknown[]) => unknown).apply(target, args);
      };
    },
  });
}

beforeAll(async () => {
  core = await loadNodeCore();
  attachCore(counted(core));
});

let store: EntityStore;
beforeEach(() => {
  store = getStoreByName('article')!;
  store.reset();
  store.addItemToCache({ Id: 'A1', Reference: 'ART1', Label: 'Pompe' });
  crossings.length = 0;
});
afterEach(() => vi.useRealTimers());

describe('an edit', () => {
  it.each<[string, string, (s: EntityStore) => void]>([
    ['a field changed', 'updateItemLocally', (s) => s.updateItemLocally('A1', { Label: 'Pompe à chaleur' })],
    ['a record created', 'createItemLocally', (s) => void s.createItemLocally({ Reference: 'ART2', Label: 'Vanne' })],
    ['a record marked for deletion', 'markForDeletion', (s) => s.markForDeletion('A1')],
    ['a change reverted', 'revertItem', (s) => s.revertItem('A1')],
  ])('%s: one crossing', (_, op, edit) => {
    edit(store);
    expect(crossings).toEqual([`callChanging:${op}`]);
  });

  it('brings the page copy up to date from its own answer', () => {
    const version = store.mirror.version;
    store.updateItemLocally('A1', { Label: 'Pompe à chaleur' });
    expect(store.mirror.version).toBeGreaterThan(version);
    expect(store.getById('A1')?.Label).toBe('Pompe à chaleur');
    expect(store.isItemModified('A1')).toBe(true);
  });

  it("carries the page's clock", () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2031-03-04T12:00:00Z'));
    store.updateItemLocally('A1', { Label: 'x' });
    expect(JSON.parse(core.call('todayIso', '[]'))).toEqual({ ok: true, value: '2031-03-04' });
  });
});
