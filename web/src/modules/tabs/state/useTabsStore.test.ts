import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { OpenTabRequest } from './TabDescriptor';
import { TabRegistry, type RegistryChannel, type TabRegistryMessage } from './TabRegistry';
import { setTabsRegistry, useTabsStore } from './useTabsStore';

const Screen = () => null;
const tab = (id: string, extra: Partial<OpenTabRequest> = {}): OpenTabRequest => ({ id, title: id, component: Screen, ...extra });
const ids = () => useTabsStore.getState().tabs.map((t) => t.id);
const active = () => useTabsStore.getState().activeTabId;

/** Windows of one run in one process: channels deliver to every other member, asynchronously. */
function makeBus() {
  const members = new Set<RegistryChannel>();
  return {
    open(): RegistryChannel {
      const channel: RegistryChannel = {
        onmessage: null,
        postMessage(message: TabRegistryMessage) {
          const data = JSON.parse(JSON.stringify(message)) as TabRegistryMessage;
          for (const other of members) if (other !== channel) queueMicrotask(() => other.onmessage?.({ data }));
        },
        close: () => members.delete(channel),
      };
      members.add(channel);
      return channel;
    },
  };
}

function makeWindow(bus: ReturnType<typeof makeBus>, label: string) {
  const activated: string[] = [];
  const registry = new TabRegistry({
    label,
    openChannel: () => bus.open(),
    focusSelf: () => {},
    activateLocal: (tabId) => activated.push(tabId),
  });
  registry.start();
  return { registry, activated };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

let bus: ReturnType<typeof makeBus>;
let here: ReturnType<typeof makeWindow>;

beforeEach(() => {
  bus = makeBus();
  here = makeWindow(bus, 'main');
  setTabsRegistry(here.registry);
  useTabsStore.getState().reset();
});

afterEach(() => vi.useRealTimers());

describe('tabs store', () => {
  it.each([
    { name: 'active middle of A B C', open: ['A', 'B', 'C'], active: 'B', close: 'B', tabs: ['A', 'C'], after: 'A' },
    { name: 'active first of A B', open: ['A', 'B'], active: 'A', close: 'A', tabs: ['B'], after: 'B' },
    { name: 'inactive tab', open: ['A', 'B', 'C'], active: 'C', close: 'A', tabs: ['B', 'C'], after: 'C' },
    { name: 'last tab', open: ['A'], active: 'A', close: 'A', tabs: [], after: null },
  ])('closing the $name', (c) => {
    const store = useTabsStore.getState();
    for (const id of c.open) store.openTab(tab(id, { activate: false }));
    store.setActiveTab(c.active);
    store.closeTab(c.close);
    expect(ids()).toEqual(c.tabs);
    expect(active()).toBe(c.after);
  });

  it('opens a new tab right after the active one, or last when none is active', () => {
    const store = useTabsStore.getState();
    store.openTab(tab('A', { activate: false }));
    store.openTab(tab('B', { activate: false }));
    store.openTab(tab('C', { activate: false }));
    expect(ids()).toEqual(['A', 'B', 'C']);
    store.setActiveTab('B');
    store.openTab(tab('D'));
    expect(ids()).toEqual(['A', 'B', 'D', 'C']);
    expect(active()).toBe('D');
  });

  it('puts pinned tabs first and never closes them, not even with the others', () => {
    const store = useTabsStore.getState();
    store.openTab(tab('A'));
    store.openTab(tab('board', { isPinned: true, closable: false }));
    expect(ids()).toEqual(['board', 'A']);
    store.closeTab('board');
    expect(ids()).toEqual(['board', 'A']);
    store.openTab(tab('B'));
    store.closeAllTabs();
    expect(ids()).toEqual(['board']);
    expect(active()).toBe('board');
  });

  it('counts ids it makes, re-activates an open id and keeps its fields', () => {
    const store = useTabsStore.getState();
    store.openTab({ title: 'x', component: Screen });
    store.openTab({ title: 'y', component: Screen });
    expect(ids()).toEqual(['tab-1', 'tab-2']);
    store.openTab({ id: 'tab-1', title: 'other', component: Screen });
    expect(ids()).toEqual(['tab-1', 'tab-2']);
    expect(active()).toBe('tab-1');
    expect(store.getTabById('tab-1')?.title).toBe('x');
  });

  it('closes the others keeping the pinned tabs, the given one last and active', () => {
    const store = useTabsStore.getState();
    store.openTab(tab('board', { isPinned: true }));
    for (const id of ['A', 'B', 'C']) store.openTab(tab(id));
    store.closeOtherTabs('B');
    expect(ids()).toEqual(['board', 'B']);
    expect(active()).toBe('B');
    expect([...here.registry.entries().keys()].sort()).toEqual(['B', 'board']);
  });

  it.each([
    { moved: 'C', target: 'A', tabs: ['C', 'A', 'B'] },
    { moved: 'A', target: 'C', tabs: ['B', 'C', 'A'] },
    { moved: 'A', target: 'Z', tabs: ['A', 'B', 'C'] },
    { moved: 'A', target: 'A', tabs: ['A', 'B', 'C'] },
  ])('reorders $moved onto $target', ({ moved, target, tabs }) => {
    const store = useTabsStore.getState();
    for (const id of ['A', 'B', 'C']) store.openTab(tab(id, { activate: false }));
    store.reorderTabs(moved, target);
    expect(ids()).toEqual(tabs);
  });
});

describe('tab registry between windows', () => {
  it('leaves this window alone and brings the holder forward with the tab active', async () => {
    const other = makeWindow(bus, 'detached-1');
    other.registry.registerTabOpen('clients');
    await flush();
    useTabsStore.getState().openTab(tab('clients'));
    await flush();
    await flush();
    expect(ids()).toEqual([]);
    expect(other.activated).toEqual(['clients']);
  });

  it('learns the tabs of windows that were open before it', async () => {
    const other = makeWindow(bus, 'detached-1');
    other.registry.registerTabOpen('invoices');
    const late = makeWindow(bus, 'detached-2');
    await flush();
    await flush();
    expect(late.registry.findTabWindow('invoices')).toBe('detached-1');
    other.registry.unregisterAllTabs();
    await flush();
    expect(late.registry.findTabWindow('invoices')).toBeNull();
  });

  it('opens the tab here when its holder does not answer within a second, and forgets that window', async () => {
    const other = makeWindow(bus, 'detached-1');
    other.registry.registerTabOpen('clients');
    other.registry.registerTabOpen('devices');
    await flush();
    other.registry.stop(); // the window crashed: no goodbye
    vi.useFakeTimers();
    useTabsStore.getState().openTab(tab('clients'));
    expect(ids()).toEqual([]);
    await vi.advanceTimersByTimeAsync(999);
    expect(ids()).toEqual([]);
    await vi.advanceTimersByTimeAsync(2);
    expect(ids()).toEqual(['clients']);
    expect(here.registry.findTabWindow('devices')).toBeNull();
  });
});
