import { isDesktopApp } from '../../utils/isDesktopApp';

const ALLOWED = ['mailto:', 'http:', 'https:'];

/**
 * Opens an address in the system's default application through the desktop shell's URL
 * opener (in a browser: a new window without access to this page). Only the mailto, http and
 * https schemes are opened; anything else is refused and answers false.
 */
export function openExternalUrl(address: string): boolean {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  if (!ALLOWED.includes(url.protocol)) return false;
  if (isDesktopApp()) {
    window.__VORLANE__!.invoke('opener|open_url', { url: url.href }).catch((error: unknown) => console.error(error));
  } else {
    window.open(url.href, '_blank', 'noopener,noreferrer');
  }
  return true;
}
