import { describe, expect, it, vi } from 'vitest';
import type { EntityRecord, StoreSyncMessage } from '../../../core/coreTypes';
import type { SessionUser } from '../../session/api/types';
import { createActivityLog } from '../../activityLog/state/createActivityLog';
import { FakeBrowser, openFakeWindow, settle, type FakeWindow } from '../../windows/testing/fakeBrowser';
import type { CoreSnapshot, WindowStores } from './WindowStores';
import { WindowSync, type AppearanceHooks } from './WindowSync';

/** One window's stores: records by entity, and what the channel asked of them. */
class FakeStores implements WindowStores {
  readonly records = new Map<string, Map<string, EntityRecord>>();
  readonly calls: unknown[][] = [];
  readonly known = new Set(['client', 'site']);
  private local: ((m: StoreSyncMessage) => void) | null = null;
  snapshot: CoreSnapshot = { core: new Uint8Array() };
  hasStore = (entity: string) => this.known.has(entity);
  cached = (entity: string, id: string) => this.records.get(entity)?.get(id);
  syncFromWindow(entity: string, items: Record<string, EntityRecord>, tracking?: Record<string, unknown>) {
    this.calls.push(['syncFromWindow', entity, items, tracking]);
    const map = this.records.get(entity) ?? new Map();
    for (const [id, r] of Object.entries(items)) map.set(id, r);
    this.records.set(entity, map);
  }
  deleteFromWindow(entity: string, ids: string[], tracking?: Record<string, unknown>) {
    this.calls.push(['deleteFromWindow', entity, ids, tracking]);
  }
  onLocalSync(listener: (m: StoreSyncMessage) => void) {
    this.local = listener;
    return () => {};
  }
  localEdit(message: StoreSyncMessage) {
    this.local?.(message);
  }
  setWindowLabel(label: string) {
    this.calls.push(['setWindowLabel', label]);
  }
  buildSnapshot = () => this.snapshot;
  applySnapshot(snapshot: CoreSnapshot) {
    this.calls.push(['applySnapshot', snapshot]);
  }
}

interface Fixture {
  win: FakeWindow;
  stores: FakeStores;
  sync: WindowSync;
  log: ReturnType<typeof createActivityLog>;
  languages: string[];
  appearance: AppearanceHooks & { applied: unknown[] };
  root: { attributes: Map<string, string>; classes: Set<string> };
}

function window(browser: FakeBrowser, slot: number | null, extra: { cellsOf?: (selector: string) => unknown[] } = {}): Fixture {
  const win = openFakeWindow(browser);
  const stores = new FakeStores();
  const log = createActivityLog({ slot: () => slot });
  const languages: string[] = [];
  const applied: unknown[] = [];
  const appearance = {
    applied,
    readAppearance: () => ({ radius: 'square', font: '' }),
    saveAppearance: vi.fn(),
    applyAppearance: (a: unknown) => void applied.push(a),
  };
  const root = { attributes: new Map<string, string>(), classes: new Set<string>() };
  const document = {
    documentElement: {
      setAttribute: (k: string, v: string) => root.attributes.set(k, v),
      classList: { add: (c: string) => root.classes.add(c), remove: (c: string) => root.classes.delete(c) },
    },
    querySelectorAll: (selector: string) => extra.cellsOf?.(selector) ?? [],
  } as unknown as Document;
  const sync = new WindowSync({
    platform: win.platform,
    stores,
    log,
    slot: () => slot,
    isMainWindow: () => slot === null,
    changeLanguage: (l) => void languages.push(l),
    appearance,
    document,
    nextFrame: (cb) => queueMicrotask(cb),
  });
  sync.startWindowSync();
  return { win, stores, sync, log, languages, appearance, root };
}

const message = (payload: Partial<StoreSyncMessage>): StoreSyncMessage => ({ entity: 'client', action: 'update', items: {}, deletedIds: [], source: '', tracking: {}, ...payload });

describe('window sync channel', () => {
  it('starts once: names the window in the core, applies the stored appearance', () => {
    const f = window(new FakeBrowser(), null);
    f.sync.startWindowSync();
    expect(f.stores.calls).toEqual([['setWindowLabel', f.win.label]]);
    expect(f.appearance.applied).toEqual([{ radius: 'square', font: '' }]);
  });

  it('carries local edits to the other windows, which apply them with their tracking; own, unknown and empty ones are left', async () => {
    const browser = new FakeBrowser();
    const main = window(browser, null);
    const other = window(browser, 1);
    main.stores.localEdit(message({ items: { c1: { Id: 'c1', Name: 'A' } }, source: main.win.label, tracking: { addModified: ['c1'] } }));
    main.stores.localEdit(message({ entity: 'nothing', source: main.win.label }));
    main.stores.localEdit(message({ entity: '', source: main.win.label }));
    main.sync.postStoreSync('', 'update');
    main.stores.localEdit(message({ action: 'delete', deletedIds: ['c9'], source: main.win.label, tracking: { clearTracking: ['c9'] } }));
    // A message naming the receiver as its source is the receiver's own.
    other.win.platform.channel('vorlane2-sync').post({ type: 'store-sync', payload: message({ source: main.win.label, items: { c2: { Id: 'c2' } } }) });
    await settle();
    expect(other.stores.calls.slice(1)).toEqual([
      ['syncFromWindow', 'client', { c1: { Id: 'c1', Name: 'A' } }, { addModified: ['c1'] }],
      ['deleteFromWindow', 'client', ['c9'], { clearTracking: ['c9'] }],
    ]);
    expect(main.stores.calls.slice(1)).toEqual([]);
    // An empty entity never reaches the channel.
    expect(browser.posted.filter((p) => (p.message as { payload: { entity?: string } }).payload.entity === '')).toEqual([]);
  });

  it('flashes the cells of the fields whose value differs from the cached record', async () => {
    const browser = new FakeBrowser();
    const marked: string[] = [];
    const cell = (id: string, field: string, source?: string) => ({
      getAttribute: (k: string) => (k === 'data-field' ? field : k === 'data-field-source' ? (source ?? null) : null),
      setAttribute: (k: string, v: string) => marked.push(`${id}.${field}:${k}=${v}`),
    });
    const cells: Record<string, unknown[]> = {
      c1: [cell('c1', 'Name'), cell('c1', 'City'), cell('c1', 'SiteLabel', 'Name')],
    };
    const main = window(browser, null);
    const other = window(browser, 1, { cellsOf: (selector) => cells[/data-item-id="(.*)"/.exec(selector)![1]!] ?? [] });
    other.stores.records.set('client', new Map([['c1', { Id: 'c1', Name: 'A', City: 'Lyon' }]]));
    main.stores.localEdit(message({ items: { c1: { Id: 'c1', Name: 'B', City: 'Lyon' }, c5: { Id: 'c5', Name: 'new' } }, source: main.win.label }));
    await settle();
    expect(marked).toEqual(['c1.Name:data-ws-flash=true', 'c1.SiteLabel:data-ws-flash=true']);
  });

  it('relays the log: an entry pushed in slot 2 appears once everywhere, one clear empties every window', async () => {
    const browser = new FakeBrowser();
    const windows = [window(browser, null), window(browser, 1), window(browser, 2)];
    const id = windows[2]!.log.store.getState().push({ action: 'update' });
    await settle();
    expect(id).toBeGreaterThan(2_000_000_000);
    expect(windows.map((w) => w.log.store.getState().entries.map((e) => e.Id))).toEqual([[id], [id], [id]]);
    windows[0]!.log.store.getState().clear();
    await settle();
    expect(windows.map((w) => w.log.store.getState().entries.length)).toEqual([0, 0, 0]);
    expect(browser.posted.filter((p) => (p.message as { type: string }).type === 'log-clear')).toHaveLength(1);
  });

  it('answers a starting detached window with a snapshot for its slot only, with the log and the auth part', async () => {
    const browser = new FakeBrowser();
    const main = window(browser, null);
    const one = window(browser, 1);
    const two = window(browser, 2);
    main.stores.snapshot = { core: new Uint8Array([86, 87, 83, 49, 0, 0]) };
    main.log.store.getState().push({ action: 'update' });
    main.sync.setSnapshotAuthProvider(() => ({ user: { id: 'u' } as SessionUser, token: 'tok', tokenExpires: null }));
    const got: Record<string, unknown[]> = { one: [], two: [] };
    one.sync.onStoreSnapshot((s) => got.one!.push(s));
    two.sync.onStoreSnapshot((s) => got.two!.push(s));
    two.win.platform.channel('vorlane2-sync').post({ type: 'detached-ready', payload: { source: two.win.label, index: 2 } });
    await settle();
    expect(got.one).toEqual([]);
    expect(got.two).toHaveLength(1);
    const snapshot = got.two![0] as { log: unknown[]; auth: unknown; core: Uint8Array };
    expect([...snapshot.core]).toEqual([86, 87, 83, 49, 0, 0]);
    expect(snapshot.auth).toEqual({ user: { id: 'u' }, token: 'tok', tokenExpires: null });
    expect(snapshot.log).toHaveLength(1);
    // Only the main window answers.
    expect(browser.posted.filter((p) => (p.message as { type: string }).type === 'store-snapshot')).toHaveLength(1);
  });

  it('applies a snapshot: the log is hydrated, then the stores', () => {
    const f = window(new FakeBrowser(), 1);
    const log = [{ Id: 5, ParentId: null, Position: -1, timestamp: '2026-01-01T00:00:00Z', timeLabel: '00:00:00' }];
    const core = new Uint8Array([86, 87, 83, 49, 0, 0]);
    f.sync.applyWindowSnapshot({ core, log, auth: { user: { id: 'u' } as SessionUser, token: 't', tokenExpires: null } });
    expect(f.log.store.getState().entries.map((e) => e.Id)).toEqual([5]);
    expect(f.stores.calls.at(-1)).toEqual(['applySnapshot', { core }]);
  });

  it('applies the log of a snapshot that carries no store bytes, and leaves the stores alone', () => {
    const f = window(new FakeBrowser(), 1);
    const log = [{ Id: 5, ParentId: null, Position: -1, timestamp: '2026-01-01T00:00:00Z', timeLabel: '00:00:00' }];
    f.sync.applyWindowSnapshot({ log } as never);
    expect(f.log.store.getState().entries.map((e) => e.Id)).toEqual([5]);
    expect(f.stores.calls.some((c) => c[0] === 'applySnapshot')).toBe(false);
  });

  it('repeats theme, appearance and language choices', async () => {
    const browser = new FakeBrowser();
    const main = window(browser, null);
    const other = window(browser, 1);
    main.sync.postThemeSync('vorlane-dark');
    main.sync.postAppearanceSync({ radius: 'rounded', font: 'Inter' });
    main.sync.postLanguageSync('es');
    await settle();
    expect(other.root.attributes.get('data-theme')).toBe('vorlane-dark');
    expect(browser.localStorage.getItem('theme')).toBe('vorlane-dark');
    expect(other.appearance.applied.at(-1)).toEqual({ radius: 'rounded', font: 'Inter' });
    expect(main.appearance.applied.at(-1)).toEqual({ radius: 'rounded', font: 'Inter' });
    expect(other.languages).toEqual(['es']);
    expect(browser.localStorage.getItem('vorlane-language')).toBe('es');
    expect(other.root.classes.has('theme-switching')).toBe(false);
  });

  it('never writes a message it could not apply, only the failure text', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const browser = new FakeBrowser();
    const main = window(browser, null);
    const other = window(browser, 1);
    other.stores.syncFromWindow = () => {
      throw new Error('refused');
    };
    main.stores.localEdit(message({ items: { c1: { Id: 'c1', Secret: 'token-xyz' } }, source: main.win.label }));
    await settle();
    expect(warn.mock.calls).toEqual([['[sync] message "store-sync" not applied:', 'refused']]);
    warn.mockRestore();
  });
});
