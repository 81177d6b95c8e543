// The twelve themes as the theme menu shows them, and where the choices are stored.
export const THEME_STORAGE_KEY = 'theme';
export const RADIUS_STORAGE_KEY = 'theme-radius';
export const FONT_STORAGE_KEY = 'theme-font';
export const THEME_BUILDER_STORAGE_KEY = 'theme-builder-storage';
export const DEFAULT_THEME = 'vorlane-light';

export interface ThemeEntry {
  name: string;
  label: string;
  scheme: 'light' | 'dark';
}

export const THEMES: readonly ThemeEntry[] = [
  { name: 'vorlane-light', label: 'Vorlane Light', scheme: 'light' },
  { name: 'vorlane-dark', label: 'Vorlane Dark', scheme: 'dark' },
  { name: 'dracula', label: 'Dracula', scheme: 'dark' },
  { name: 'nord', label: 'Nord', scheme: 'dark' },
  { name: 'gruvbox', label: 'Gruvbox', scheme: 'dark' },
  { name: 'rosepine', label: 'Rosé Pine', scheme: 'dark' },
  { name: 'solarized-light', label: 'Solarized', scheme: 'light' },
  { name: 'catppuccin-latte', label: 'Catppuccin', scheme: 'light' },
  { name: 'rosepine-dawn', label: 'Rosé Dawn', scheme: 'light' },
  { name: 'transformative-teal', label: 'Transformative Teal', scheme: 'dark' },
  { name: 'aubergine-velvet', label: 'Aubergine Velvet', scheme: 'dark' },
  { name: 'sakura', label: 'Sakura', scheme: 'light' },
];

export function isThemeName(name: unknown): name is string {
  return typeof name === 'string' && THEMES.some((t) => t.name === name);
}

export interface FontOption {
  value: string;
  /** Empty: the menu shows the translated "theme font" label. */
  label: string;
  family: string;
}

export const FONT_OPTIONS: readonly FontOption[] = [
  { value: '', label: '', family: 'inherit' },
  { value: 'inter', label: 'Inter', family: 'Inter, system-ui, sans-serif' },
  { value: 'roboto', label: 'Roboto', family: 'Roboto, system-ui, sans-serif' },
  { value: 'open-sans', label: 'Open Sans', family: '"Open Sans", system-ui, sans-serif' },
  { value: 'montserrat', label: 'Montserrat', family: 'Montserrat, system-ui, sans-serif' },
  { value: 'lora', label: 'Lora', family: 'Lora, Georgia, serif' },
  { value: 'merriweather', label: 'Merriweather', family: 'Merriweather, Georgia, serif' },
  { value: 'fira-code', label: 'Fira Code', family: '"Fira Code", Consolas, monospace' },
  { value: 'jetbrains-mono', label: 'JetBrains Mono', family: '"JetBrains Mono", Consolas, monospace' },
  { value: 'source-code-pro', label: 'Source Code Pro', family: '"Source Code Pro", Consolas, monospace' },
];
