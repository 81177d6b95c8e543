// The theme builder: the theme being edited (never stored, applied live to the window), the
// version to revert to, and the saved themes (the only part stored).
import { createStore } from '../../../utils/createStore';
import { hexToOklch, oklchToHex } from '../utils/hexToOklch';
import { radiusCss } from '../utils/radiusCss';
import { THEME_BUILDER_STORAGE_KEY, THEMES } from '../utils/themes';
import { COLOR_KEYS, COLOR_VARIABLES, type ColorKey, type CustomTheme, defaultCustomTheme } from './CustomTheme';

export type BuilderSection = 'colors' | 'base' | 'state' | 'radius' | 'font';

export interface ThemeBuilderState {
  currentTheme: CustomTheme;
  originalTheme: CustomTheme | null;
  savedThemes: CustomTheme[];
  isDirty: boolean;
  activeSection: BuilderSection;
  previewScale: number;
  updateColor(key: ColorKey, hex: string): void;
  updateColors(colors: Partial<Record<ColorKey, string>>): void;
  updateBorderRadius(key: keyof CustomTheme['borderRadius'], value: string): void;
  updateExtras(extras: Partial<CustomTheme['extras']>): void;
  updateThemeName(name: string): void;
  loadPreset(themeName: string): void;
  loadSavedTheme(id: string): void;
  saveTheme(): void;
  deleteTheme(id: string): void;
  revertChanges(): void;
  resetToDefault(): void;
  applyTheme(): void;
  setActiveSection(section: BuilderSection): void;
  setPreviewScale(scale: number): void;
  exportTheme(): string;
  importTheme(text: string): boolean;
}

const copy = (theme: CustomTheme): CustomTheme => JSON.parse(JSON.stringify(theme)) as CustomTheme;

function readSaved(): CustomTheme[] {
  try {
    const raw = typeof localStorage === 'undefined' ? null : localStorage.getItem(THEME_BUILDER_STORAGE_KEY);
    const parsed = raw ? (JSON.parse(raw) as { state?: { savedThemes?: unknown } }) : null;
    return Array.isArray(parsed?.state?.savedThemes) ? (parsed.state.savedThemes as CustomTheme[]) : [];
  } catch {
    return [];
  }
}

function writeSaved(savedThemes: CustomTheme[]): void {
  try {
    localStorage.setItem(THEME_BUILDER_STORAGE_KEY, JSON.stringify({ state: { savedThemes }, version: 0 }));
  } catch {
    // Without storage the saved themes last for this run.
  }
}

/** Sets the edited theme on the root element in place of any named theme. */
export function applyCustomTheme(theme: CustomTheme): void {
  if (typeof document === 'undefined') return;
  const root = document.documentElement;
  root.removeAttribute('data-theme');
  for (const key of COLOR_KEYS) root.style.setProperty(COLOR_VARIABLES[key], hexToOklch(theme.colors[key]));
  root.style.setProperty('--rounded-box', radiusCss(theme.borderRadius.roundedBox));
  root.style.setProperty('--rounded-btn', radiusCss(theme.borderRadius.roundedBtn));
  root.style.setProperty('--rounded-badge', radiusCss(theme.borderRadius.roundedBadge));
  document.body.style.fontFamily = theme.extras.fontFamily;
  root.style.colorScheme = theme.extras.colorScheme;
}

/** A named theme's colours, radii, font and scheme, read from its style sheet through a probe. */
function readPreset(themeName: string): Partial<CustomTheme> | null {
  if (typeof document === 'undefined') return null;
  const probe = document.createElement('div');
  probe.setAttribute('data-theme', themeName);
  probe.style.display = 'none';
  document.body.appendChild(probe);
  try {
    const style = getComputedStyle(probe);
    const colors = {} as Record<ColorKey, string>;
    for (const key of COLOR_KEYS) {
      const hex = oklchToHex(style.getPropertyValue(COLOR_VARIABLES[key]));
      if (!hex) return null;
      colors[key] = hex;
    }
    return {
      colors,
      borderRadius: {
        roundedBox: style.getPropertyValue('--rounded-box').trim() || '0',
        roundedBtn: style.getPropertyValue('--rounded-btn').trim() || '0',
        roundedBadge: style.getPropertyValue('--rounded-badge').trim() || '0',
      },
      extras: { fontFamily: style.fontFamily, colorScheme: THEMES.find((t) => t.name === themeName)?.scheme ?? 'light' },
    };
  } finally {
    probe.remove();
  }
}

export const useThemeBuilderStore = createStore<ThemeBuilderState>((store) => {
  const get = store.getState;
  const set = store.setState;
  const edit = (change: (theme: CustomTheme) => CustomTheme) => {
    const currentTheme = { ...change(get().currentTheme), updatedAt: new Date().toISOString() };
    set({ currentTheme, isDirty: true });
    applyCustomTheme(currentTheme);
  };
  return {
    currentTheme: defaultCustomTheme(),
    originalTheme: null,
    savedThemes: readSaved(),
    isDirty: false,
    activeSection: 'colors',
    previewScale: 1,

    updateColor: (key, hex) => edit((t) => ({ ...t, colors: { ...t.colors, [key]: hex } })),
    updateColors: (colors) => edit((t) => ({ ...t, colors: { ...t.colors, ...colors } })),
    updateBorderRadius: (key, value) => edit((t) => ({ ...t, borderRadius: { ...t.borderRadius, [key]: value } })),
    updateExtras: (extras) => edit((t) => ({ ...t, extras: { ...t.extras, ...extras } })),
    updateThemeName: (name) => set({ currentTheme: { ...get().currentTheme, name }, isDirty: true }),

    loadPreset(themeName) {
      const entry = THEMES.find((t) => t.name === themeName);
      if (!entry) return;
      const before = copy(get().currentTheme);
      const preset = readPreset(themeName);
      const currentTheme: CustomTheme = { ...before, ...(preset ?? {}), name: entry.label, updatedAt: new Date().toISOString() };
      set({ originalTheme: before, currentTheme, isDirty: false });
      applyCustomTheme(currentTheme);
    },

    loadSavedTheme(id) {
      const saved = get().savedThemes.find((t) => t.id === id);
      if (!saved) return;
      set({ currentTheme: copy(saved), originalTheme: copy(saved), isDirty: false });
      applyCustomTheme(saved);
    },

    saveTheme() {
      const theme = copy(get().currentTheme);
      const savedThemes = get().savedThemes.some((t) => t.id === theme.id)
        ? get().savedThemes.map((t) => (t.id === theme.id ? theme : t))
        : [...get().savedThemes, theme];
      set({ savedThemes, originalTheme: copy(theme), isDirty: false });
      writeSaved(savedThemes);
    },

    deleteTheme(id) {
      const savedThemes = get().savedThemes.filter((t) => t.id !== id);
      set({ savedThemes });
      writeSaved(savedThemes);
    },

    revertChanges() {
      const original = get().originalTheme;
      if (original) set({ currentTheme: copy(original) });
      set({ isDirty: false });
      applyCustomTheme(get().currentTheme);
    },

    resetToDefault() {
      set({ currentTheme: defaultCustomTheme(), originalTheme: null, isDirty: false });
      applyCustomTheme(get().currentTheme);
    },

    applyTheme: () => applyCustomTheme(get().currentTheme),
    setActiveSection: (activeSection) => set({ activeSection }),
    setPreviewScale: (scale) => set({ previewScale: Math.min(1.5, Math.max(0.5, scale)) }),
    exportTheme: () => JSON.stringify(get().currentTheme, null, 2),

    importTheme(text) {
      let value: unknown;
      try {
        value = JSON.parse(text);
      } catch {
        return false;
      }
      if (typeof value !== 'object' || value === null) return false;
      const v = value as Partial<CustomTheme>;
      if (!v.colors || !v.borderRadius || !v.animations) return false;
      const currentTheme = { ...(v as CustomTheme), id: `imported-${Date.now()}`, isCustom: true as const };
      set({ currentTheme, isDirty: true });
      applyCustomTheme(currentTheme);
      return true;
    },
  };
});
