// Corner style and interface font: stored per machine, applied as attributes of the root.
import { FONT_OPTIONS, FONT_STORAGE_KEY, RADIUS_STORAGE_KEY } from './themes';

export interface Appearance {
  radius: 'rounded' | 'square';
  /** A font value of FONT_OPTIONS; empty for the theme's own font. */
  font: string;
}

function storage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

export function readAppearance(): Appearance {
  const s = storage();
  const radius = s?.getItem(RADIUS_STORAGE_KEY) === 'square' ? 'square' : 'rounded';
  const font = s?.getItem(FONT_STORAGE_KEY) ?? '';
  return { radius, font: FONT_OPTIONS.some((f) => f.value === font) ? font : '' };
}

export function applyAppearance(appearance: Appearance): void {
  if (typeof document === 'undefined') return;
  const root = document.documentElement;
  if (appearance.radius === 'square') root.setAttribute('data-radius', 'square');
  else root.removeAttribute('data-radius');
  if (appearance.font) root.setAttribute('data-font', appearance.font);
  else root.removeAttribute('data-font');
}

export function saveAppearance(appearance: Appearance): void {
  try {
    storage()?.setItem(RADIUS_STORAGE_KEY, appearance.radius);
    storage()?.setItem(FONT_STORAGE_KEY, appearance.font);
  } catch {
    // Without storage the choice holds for this run.
  }
}
