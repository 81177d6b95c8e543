import { isDesktopApp } from '../../utils/isDesktopApp';

/** True in the desktop host's hidden print window, which draws nothing and only prints. */
export function isPrintHostWindow(): boolean {
  return isDesktopApp() && new URLSearchParams(window.location.search).has('printhost');
}
