// This window's tab registry: its label, the broadcast channel, and how it focuses windows.
import { getWindowLabel } from '../../../utils/getWindowLabel';
import { isDesktopApp } from '../../../utils/isDesktopApp';
import { type RegistryChannel, TAB_REGISTRY_CHANNEL, TabRegistry } from './TabRegistry';

let activateLocal: (tabId: string, propsUpdate?: Record<string, unknown>) => void = () => {};

/** The tabs store hands itself over here, so the registry never imports it back. */
export function setRegistryActivator(fn: typeof activateLocal): void {
  activateLocal = fn;
}

export const windowTabRegistry = new TabRegistry({
  get label() {
    return getWindowLabel();
  },
  openChannel: () =>
    typeof BroadcastChannel === 'undefined' ? null : (new BroadcastChannel(TAB_REGISTRY_CHANNEL) as unknown as RegistryChannel),
  focusNative: isDesktopApp()
    ? async (label) => {
        const bridge = window.__VORLANE__!;
        // The host answers the windows' labels.
        const labels = await bridge.invoke('window|get_all_windows');
        if (!labels.includes(label)) return false;
        await bridge.invoke('window|unminimize', { label });
        await bridge.invoke('window|set_focus', { label });
        return true;
      }
    : undefined,
  focusSelf: () => {
    if (isDesktopApp()) {
      const bridge = window.__VORLANE__!;
      void bridge.invoke('window|unminimize').then(() => bridge.invoke('window|set_focus')).catch(() => {});
    } else if (typeof window !== 'undefined') window.focus();
  },
  activateLocal: (tabId, propsUpdate) => activateLocal(tabId, propsUpdate),
});

/** Starts this window's registry once per page. */
export function startTabRegistry(): void {
  windowTabRegistry.start();
}
