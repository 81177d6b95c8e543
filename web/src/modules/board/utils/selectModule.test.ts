import i18next from 'i18next';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadNodeCore } from '../../../../tools/nodeCore.ts';
import { attachCore } from '../../../core/callCore';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { TabRegistry } from '../../tabs/state/TabRegistry';
import { setTabsRegistry, useTabsStore } from '../../tabs/state/useTabsStore';
import { selectModule } from './selectModule';

const state = () => useTabsStore.getState();

// A module's tab resolves through the core's list keys, as in the window, where the tabs are
// drawn once the core is loaded.
beforeAll(async () => {
  attachCore(await loadNodeCore());
  await initKitTexts();
});

beforeEach(() => {
  const registry = new TabRegistry({
    label: 'main',
    openChannel: () => ({ onmessage: null, postMessage: () => {}, close: () => {} }),
    focusSelf: () => {},
    activateLocal: () => {},
  });
  registry.start();
  setTabsRegistry(registry);
  state().reset();
  state().openTab({ id: 'navigation-board', title: 'Accueil', component: () => null, isPinned: true, closable: false });
});

describe('selectModule', () => {
  it('opens a list module in a closable tab titled in the interface language, and activates it', () => {
    expect(i18next.language).toBe('fr');
    selectModule({ tabId: 'clients', titleKey: 'navigation.clients' });
    const tab = state().getTabById('clients')!;
    expect(tab).toMatchObject({ title: 'Clients', closable: true });
    expect(tab.component).not.toBeNull();
    expect(state().activeTabId).toBe('clients');
  });

  it('a middle click opens it without activating; an open tab is only activated', () => {
    selectModule({ tabId: 'invoices', titleKey: 'navigation.invoices' }, { activate: false });
    expect(state().getTabById('invoices')).toBeDefined();
    expect(state().activeTabId).toBe('navigation-board');
    selectModule({ tabId: 'invoices', titleKey: 'navigation.invoices' });
    expect(state().tabs.filter((t) => t.id === 'invoices')).toHaveLength(1);
    expect(state().activeTabId).toBe('invoices');
  });

  it('logs a module that resolves into nothing and opens nothing', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    selectModule({ tabId: 'gone-module', titleKey: 'navigation.goneModule' });
    expect(warn).toHaveBeenCalledWith('[useSelectModule] Module non résolvable: gone-module');
    expect(state().tabs.map((t) => t.id)).toEqual(['navigation-board']);
    warn.mockRestore();
  });
});
