import type { DesktopBridge } from './desktopBridge';

declare global {
  interface Window {
    /** The desktop shell's bridge, defined before any script of the page runs. */
    __VORLANE__?: DesktopBridge;
  }
}

/** True when the page runs inside the desktop shell: the shell's bridge is on the global object. */
export function isDesktopApp(): boolean {
  if (typeof window === 'undefined') return false;
  return window.__VORLANE__ !== undefined && window.__VORLANE__ !== null;
}
