import { isDesktopApp } from './isDesktopApp';

let label: string | undefined;

/**
 * This window's label as the other windows know it: the shell's own label inside the desktop
 * shell, else a random id made once per page (so two browser tabs never share one).
 */
export function getWindowLabel(): string {
  if (label !== undefined) return label;
  const shellLabel = isDesktopApp() ? window.__VORLANE__?.label : undefined;
  label = typeof shellLabel === 'string' ? shellLabel : crypto.randomUUID();
  return label;
}
