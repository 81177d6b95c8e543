// Choosing a theme: the root's data-theme, the stored name, and the other windows told. The
// class "theme-switching" turns transitions off for the one frame of the switch.
import { applyAppearance, type Appearance, saveAppearance, readAppearance } from './appearance';
import { DEFAULT_THEME, isThemeName, THEME_STORAGE_KEY } from './themes';
import { onSyncMessage, postSyncMessage } from './windowSyncChannel';

function inSwitchFrame(change: () => void): void {
  if (typeof document === 'undefined') return change();
  const root = document.documentElement;
  root.classList.add('theme-switching');
  change();
  requestAnimationFrame(() => root.classList.remove('theme-switching'));
}

function storeTheme(name: string): void {
  try {
    localStorage.setItem(THEME_STORAGE_KEY, name);
  } catch {
    // Without storage the theme holds for this run.
  }
}

export function readStoredTheme(): string | null {
  try {
    return localStorage.getItem(THEME_STORAGE_KEY);
  } catch {
    return null;
  }
}

/** Applies and stores a theme in this window only (also what a window told by another does). */
export function applyThemeName(name: string): void {
  inSwitchFrame(() => {
    document.documentElement.setAttribute('data-theme', name);
    storeTheme(name);
  });
}

/** The theme menu's choice: this window, then every other one. */
export function chooseTheme(name: string): void {
  if (!isThemeName(name)) return;
  applyThemeName(name);
  postSyncMessage({ type: 'theme-sync', payload: { theme: name } });
}

/** The corner or font choice: stored, applied, and every other window told. */
export function chooseAppearance(appearance: Appearance): void {
  saveAppearance(appearance);
  applyAppearance(appearance);
  postSyncMessage({ type: 'appearance-sync', payload: { radius: appearance.radius, font: appearance.font } });
}

/**
 * The stored appearance applied, and the stored theme checked: a name that is not one of the
 * twelve, or none, becomes the default, which is stored and applied. Answers the theme.
 */
export function ensureStoredTheme(): string {
  applyAppearance(readAppearance());
  const stored = readStoredTheme();
  if (isThemeName(stored)) {
    if (document.documentElement.getAttribute('data-theme') !== stored) document.documentElement.setAttribute('data-theme', stored);
    return stored;
  }
  applyThemeName(DEFAULT_THEME);
  return DEFAULT_THEME;
}

let following = false;

/** Follows the theme and appearance choices of the other windows, once per page. */
export function followOtherWindowsAppearance(): void {
  if (following) return;
  following = true;
  onSyncMessage((message) => {
    if (message.type === 'theme-sync' && isThemeName(message.payload.theme)) applyThemeName(message.payload.theme);
    else if (message.type === 'appearance-sync') {
      const appearance: Appearance = { radius: message.payload.radius === 'square' ? 'square' : 'rounded', font: message.payload.font ?? '' };
      inSwitchFrame(() => {
        saveAppearance(appearance);
        applyAppearance(appearance);
      });
    }
  });
}
