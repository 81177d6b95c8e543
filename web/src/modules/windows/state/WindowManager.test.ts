import { afterEach, describe, expect, it, vi } from 'vitest';
import type { DesktopBridge } from '../../../utils/desktopBridge';
import { FakeBrowser, openFakeWindow, settle, type FakeWindow } from '../testing/fakeBrowser';
import type { MoveTarget } from '../utils/MoveTarget';
import type { TabTransfer } from '../utils/TabTransfer';
import { toTabTransfer } from '../utils/toTabTransfer';
import { LOCK_PROBE_LIMIT_MS, PENDING_TABS_LIFETIME_MS, WindowManager, type WindowRole } from './WindowManager';

interface Opened {
  win: FakeWindow;
  manager: WindowManager;
  role: WindowRole;
}

async function open(browser: FakeBrowser, search = '', extra: Parameters<typeof openFakeWindow>[1] = {}): Promise<Opened> {
  const win = openFakeWindow(browser, { search, ...extra });
  const manager = new WindowManager(win.platform);
  const role = await manager.claimWindowRole();
  return { win, manager, role };
}

const tab = (id: string, extra: Partial<TabTransfer> = {}): TabTransfer => ({ id, title: `Titre ${id}`, ...extra });

afterEach(() => {
  vi.useRealTimers();
});

describe('claimWindowRole', () => {
  it('gives main, then the detached slots in order, then rejects a fourth window', async () => {
    const browser = new FakeBrowser();
    const windows = [await open(browser), await open(browser), await open(browser), await open(browser)];
    expect(windows.map((w) => [w.role, w.manager.getDetachedIndex()])).toEqual([
      ['main', null],
      ['detached', 1],
      ['detached', 2],
      ['rejected', null],
    ]);
    // The answer is kept for the page's life.
    expect(await windows[3]!.manager.claimWindowRole()).toBe('rejected');
  });

  it.each([
    { name: 'a held slot named in the address rejects even with slot 1 free', held: [2], search: '?detached=2', role: 'rejected', slot: null },
    { name: 'a free slot named in the address is taken', held: [], search: '?detached=2', role: 'detached', slot: 2 },
    { name: 'a slot beyond the limit is refused', held: [], search: '?detached=3', role: 'rejected', slot: null },
    { name: 'a parameter that is not a slot number is ignored', held: [], search: '?detached=x', role: 'main', slot: null },
  ])('$name', async ({ held, search, role, slot }) => {
    const browser = new FakeBrowser();
    for (const n of held) await open(browser, `?detached=${n}`);
    const w = await open(browser, search);
    expect([w.role, w.manager.getDetachedIndex()]).toEqual([role, slot]);
  });

  it('makes every page main in a browser without named locks', async () => {
    const browser = new FakeBrowser();
    const roles = [];
    for (let i = 0; i < 4; i++) roles.push((await open(browser, '', { withoutLocks: true })).role);
    expect(roles).toEqual(['main', 'main', 'main', 'main']);
  });

  it('frees the slot of a closed window for the next one', async () => {
    const browser = new FakeBrowser();
    const main = await open(browser);
    const first = await open(browser);
    main.win.close();
    await settle();
    expect((await open(browser)).role).toBe('main');
    first.win.close();
    await settle();
    expect([(await open(browser)).manager.getDetachedIndex()]).toEqual([1]);
  });

  it('counts a lock manager that never answers as lost after the probe limit, per probe', async () => {
    vi.useFakeTimers();
    const win = openFakeWindow(new FakeBrowser());
    win.platform.locks = () => ({ request: () => new Promise(() => {}), query: async () => ({}) });
    const manager = new WindowManager(win.platform);
    let role: WindowRole | undefined;
    void manager.claimWindowRole().then((r) => (role = r));
    await vi.advanceTimersByTimeAsync(3 * LOCK_PROBE_LIMIT_MS - 1);
    expect(role).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    expect(role).toBe('rejected');
  });
});

describe('window slots and move targets', () => {
  async function session(detachedOpen: number[], from: 'main' | number) {
    const browser = new FakeBrowser();
    const main = await open(browser);
    const others = new Map<number, Opened>();
    for (const n of detachedOpen) others.set(n, await open(browser, `?detached=${n}`));
    const here = from === 'main' ? main : others.get(from)!;
    return { browser, main, others, here };
  }

  it.each([
    { from: 'main' as const, open: [], slots: { main: false, detached: [], canCreate: true } },
    { from: 'main' as const, open: [2], slots: { main: false, detached: [2], canCreate: true } },
    { from: 'main' as const, open: [1, 2], slots: { main: false, detached: [1, 2], canCreate: false } },
    { from: 1, open: [1], slots: { main: true, detached: [], canCreate: true } },
    { from: 1, open: [1, 2], slots: { main: true, detached: [2], canCreate: false } },
  ])('getWindowSlots from $from with $open open', async ({ from, open: opened, slots }) => {
    const { here } = await session(opened, from);
    expect(await here.manager.getWindowSlots()).toEqual(slots);
  });

  it.each<{ from: 'main' | number; open: number[]; target: MoveTarget; expected: unknown }>([
    { from: 'main', open: [], target: { kind: 'main' }, expected: null },
    { from: 1, open: [1], target: { kind: 'main' }, expected: { index: 0, create: false } },
    { from: 'main', open: [1], target: { kind: 'detached', index: 1 }, expected: { index: 1, create: false } },
    { from: 'main', open: [1], target: { kind: 'detached', index: 2 }, expected: { index: 2, create: true } },
    { from: 1, open: [1], target: { kind: 'detached', index: 1 }, expected: null },
    { from: 'main', open: [], target: { kind: 'detached', index: 3 }, expected: null },
    { from: 'main', open: [1], target: { kind: 'new' }, expected: { index: 2, create: true } },
    { from: 'main', open: [1, 2], target: { kind: 'new' }, expected: { index: 2, create: false } },
    { from: 2, open: [1, 2], target: { kind: 'new' }, expected: { index: 0, create: false } },
    { from: 'main', open: [], target: { kind: 'auto' }, expected: { index: 1, create: true } },
  ])('resolves $target.kind from $from with $open open', async ({ from, open: opened, target, expected }) => {
    const { here } = await session(opened, from);
    expect(await here.manager.resolveTarget(target, null)).toEqual(expected);
  });
});

describe('moving tabs', () => {
  it('opens a new window with its first tab, queues the tabs meant for it until it is ready, then delivers them in order', async () => {
    const browser = new FakeBrowser();
    browser.localStorage.setItem('theme', 'vorlane dark');
    browser.localStorage.setItem('vorlane-language', 'es');
    const main = await open(browser);
    const moved: string[] = [];
    expect(await main.manager.moveTabToWindow(tab('client-1', { title: 'Client & fils' }), { kind: 'new' }, null, (r) => moved.push(r.id))).toBe(true);
    expect(browser.opened).toEqual([
      '/?detached=1&maximize=1&tab=client-1&title=Client%20%26%20fils&theme=vorlane%20dark&lang=es',
    ]);
    // Slot 1 is starting: a tab sent there by name joins its pending list, "new" takes slot 2.
    expect(await main.manager.moveTabToWindow(tab('invoice-7'), { kind: 'detached', index: 1 }, null, (r) => moved.push(r.id))).toBe(true);
    expect(main.manager.pendingTabs(1).map((t) => t.id)).toEqual(['client-1', 'invoice-7']);
    expect(await main.manager.resolveTarget({ kind: 'new' }, null)).toEqual({ index: 2, create: true });
    expect(moved).toEqual(['client-1', 'invoice-7']);

    const detached = await open(browser, '?detached=1');
    const received: string[] = [];
    detached.manager.onMoveTab((t) => received.push(t.id));
    detached.manager.announceDetachedReady();
    await settle();
    expect(received).toEqual(['client-1', 'invoice-7']);
    expect(main.manager.pendingTabs(1)).toEqual([]);
    // The detached window also asked the main window for a snapshot on the sync channel.
    expect(browser.posted.filter((p) => p.channel === 'vorlane2-sync').map((p) => p.message)).toEqual([
      { type: 'detached-ready', payload: { source: detached.win.label, index: 1 } },
    ]);
  });

  it('sends a tab straight to an open window, and only that window takes it', async () => {
    const browser = new FakeBrowser();
    const main = await open(browser);
    const one = await open(browser, '?detached=1');
    const two = await open(browser, '?detached=2');
    const got: Record<string, string[]> = { one: [], two: [], main: [] };
    one.manager.onMoveTab((t) => got.one!.push(t.id));
    two.manager.onMoveTab((t) => got.two!.push(t.id));
    main.manager.listenTabTransfers((t) => got.main!.push(t.id));
    await main.manager.moveTabToWindow(tab('a'), { kind: 'detached', index: 2 });
    await one.manager.moveTabToWindow(tab('b'), { kind: 'main' });
    one.manager.reattachTab(tab('c'));
    await settle();
    expect(got).toEqual({ one: [], two: ['a'], main: ['b', 'c'] });
    expect(browser.opened).toEqual([]);
  });

  it('leaves the tab in place when no window fits', async () => {
    const browser = new FakeBrowser();
    const main = await open(browser);
    const onMoved = vi.fn();
    expect(await main.manager.moveTabToWindow(tab('a'), { kind: 'main' }, null, onMoved)).toBe(false);
    expect(onMoved).not.toHaveBeenCalled();
    expect(browser.posted).toEqual([]);
  });

  it('drops the tabs of a window that does not announce itself within 20 seconds', async () => {
    vi.useFakeTimers();
    const browser = new FakeBrowser();
    const main = await open(browser, '', { withoutLocks: true });
    await main.manager.moveTabToWindow(tab('a'), { kind: 'new' });
    await vi.advanceTimersByTimeAsync(PENDING_TABS_LIFETIME_MS - 1);
    expect(main.manager.pendingTabs(1).map((t) => t.id)).toEqual(['a']);
    await vi.advanceTimersByTimeAsync(1);
    expect(main.manager.pendingTabs(1)).toEqual([]);
  });

  it('listens for transfers once: a second listener while the first is active does nothing', async () => {
    const browser = new FakeBrowser();
    const main = await open(browser);
    const one = await open(browser, '?detached=1');
    const first = vi.fn();
    const second = vi.fn();
    const stop = main.manager.listenTabTransfers(first);
    main.manager.listenTabTransfers(second)();
    one.manager.reattachTab(tab('x'));
    await settle();
    expect(first).toHaveBeenCalledTimes(1);
    expect(second).not.toHaveBeenCalled();
    stop();
  });
});

describe('toTabTransfer', () => {
  const cyclic: Record<string, unknown> = { a: 1 };
  cyclic.self = cyclic;
  it.each([
    { name: 'props are deep copies', tab: { id: 'a', title: 'A', props: { nested: { n: 1 } } }, expected: { id: 'a', title: 'A', props: { nested: { n: 1 } } } },
    { name: 'props that cannot become JSON travel as absent', tab: { id: 'a', title: 'A', props: cyclic }, expected: { id: 'a', title: 'A' } },
    { name: 'an icon travels only as a name', tab: { id: 'a', title: 'A', icon: () => null, closable: false }, expected: { id: 'a', title: 'A', closable: false } },
    { name: 'functions inside props are left out', tab: { id: 'a', title: 'A', icon: 'users', props: { f: () => 1, k: 'v' } }, expected: { id: 'a', title: 'A', icon: 'users', props: { k: 'v' } } },
  ])('$name', ({ tab: given, expected }) => {
    const record = toTabTransfer(given);
    expect(record).toEqual(expected);
    if (record.props) expect(record.props).not.toBe(given.props);
  });
});

describe('inside the desktop shell', () => {
  function shell(windows: Record<string, { x: number; y: number; w: number; h: number }>) {
    const monitors = [
      { position: { x: 0, y: 0 }, size: { width: 1920, height: 1080 }, scaleFactor: 1 },
      { position: { x: 3840, y: 0 }, size: { width: 3840, height: 2160 }, scaleFactor: 2 },
    ];
    const monitorAt = (x: number, y: number) =>
      monitors.find((m) => x >= m.position.x && x < m.position.x + m.size.width && y >= m.position.y && y < m.position.y + m.size.height) ?? null;
    const calls: [string, unknown][] = [];
    const bridge: DesktopBridge = {
      label: 'main',
      invoke: async <T,>(cmd: string, args?: Record<string, unknown>): Promise<T> => {
        calls.push([cmd, args]);
        const label = args?.label as string;
        const win = windows[label];
        switch (cmd) {
          case 'window|monitor_from_point':
            return monitorAt(args!.x as number, args!.y as number) as T;
          case 'window|current_monitor':
            return monitors[0] as T;
          case 'window|outer_position':
            if (!win) throw new Error('introuvable');
            return { x: win.x, y: win.y } as T;
          case 'window|inner_size':
            if (!win) throw new Error('introuvable');
            return { width: win.w, height: win.h } as T;
          case 'window|get_all_windows':
            return Object.keys(windows) as T;
          case 'window|cursor_position':
            return { x: 4000, y: 100 } as T;
          default:
            return null as T;
        }
      },
      listen: async () => async () => undefined,
      emit: async () => undefined,
      emitTo: async () => undefined,
    };
    return { bridge, calls };
  }

  it('opens a detached window hidden and undecorated, 50 logical pixels into the monitor under the cursor', async () => {
    const browser = new FakeBrowser();
    const { bridge, calls } = shell({ main: { x: 0, y: 0, w: 1600, h: 1000 } });
    const main = await open(browser, '', { desktop: bridge });
    const cursor = await main.manager.getCursorPosition();
    expect(await main.manager.moveTabToWindow(tab('a'), { kind: 'auto' }, cursor)).toBe(true);
    const create = calls.find(([cmd]) => cmd === 'webview|create_webview_window');
    expect(create?.[1]).toEqual({
      options: {
        label: 'detached-1',
        url: '/?detached=1&maximize=1&tab=a&title=Titre%20a&theme=vorlane-light&lang=fr',
        title: 'Vorlane2',
        width: 1200,
        height: 800,
        decorations: false,
        visible: false,
        x: 1970,
        y: 50,
      },
    });
  });

  it('drops a tab on the window that lies on the cursor monitor', async () => {
    const browser = new FakeBrowser();
    const { bridge } = shell({ main: { x: 0, y: 0, w: 1600, h: 1000 }, 'detached-1': { x: 4000, y: 0, w: 2400, h: 1600 } });
    const main = await open(browser, '', { desktop: bridge });
    await open(browser, '?detached=1', { desktop: bridge });
    expect(await main.manager.resolveTarget({ kind: 'auto' }, { x: 5000, y: 500 })).toEqual({ index: 1, create: false });
    expect(await main.manager.resolveTarget({ kind: 'auto' }, { x: 100, y: 100 })).toEqual({ index: 2, create: true });
  });

  it('destroys the detached windows that exist and forgets the waiting tabs', async () => {
    const browser = new FakeBrowser();
    const { bridge, calls } = shell({ main: { x: 0, y: 0, w: 1, h: 1 }, 'detached-2': { x: 0, y: 0, w: 1, h: 1 } });
    const main = await open(browser, '', { desktop: bridge });
    await main.manager.moveTabToWindow(tab('a'), { kind: 'new' });
    await main.manager.destroyDetachedWindows();
    expect(calls.filter(([cmd]) => cmd === 'window|destroy')).toEqual([['window|destroy', { label: 'detached-2' }]]);
    expect(main.manager.pendingTabs(1)).toEqual([]);
  });

  it('resets the theme builder: detached windows destroyed, its storage removed, page reloaded', async () => {
    const browser = new FakeBrowser();
    browser.localStorage.setItem('theme-builder-storage', '{}');
    const { bridge, calls } = shell({ 'detached-1': { x: 0, y: 0, w: 1, h: 1 } });
    const main = await open(browser, '', { desktop: bridge });
    await main.manager.resetThemeBuilderAndReload();
    expect(calls.some(([cmd]) => cmd === 'window|destroy')).toBe(true);
    expect(browser.localStorage.getItem('theme-builder-storage')).toBeNull();
    expect(main.win.reloads).toBe(1);
  });
});
