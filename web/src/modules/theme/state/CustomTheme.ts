// A theme composed in the theme builder.
export const COLOR_KEYS = [
  'primary', 'primaryContent', 'secondary', 'secondaryContent', 'accent', 'accentContent', 'neutral', 'neutralContent',
  'base100', 'base200', 'base300', 'baseContent', 'info', 'infoContent', 'success', 'successContent', 'warning',
  'warningContent', 'error', 'errorContent',
] as const;
export type ColorKey = (typeof COLOR_KEYS)[number];

/** The theme variable each colour key sets, in the same order. */
export const COLOR_VARIABLES: Readonly<Record<ColorKey, string>> = {
  primary: '--p', primaryContent: '--pc', secondary: '--s', secondaryContent: '--sc', accent: '--a', accentContent: '--ac',
  neutral: '--n', neutralContent: '--nc', base100: '--b1', base200: '--b2', base300: '--b3', baseContent: '--bc',
  info: '--in', infoContent: '--inc', success: '--su', successContent: '--suc', warning: '--wa', warningContent: '--wac',
  error: '--er', errorContent: '--erc',
};

export interface CustomTheme {
  id: string;
  name: string;
  colors: Record<ColorKey, string>;
  borderRadius: { roundedBox: string; roundedBtn: string; roundedBadge: string };
  animations: { animationBtn: string; animationInput: string; btnFocusScale: string };
  extras: { fontFamily: string; colorScheme: 'light' | 'dark' };
  isCustom: true;
  createdAt: string;
  updatedAt: string;
}

export function defaultCustomTheme(now: Date = new Date()): CustomTheme {
  const white = '#ffffff';
  return {
    id: `custom-theme-${now.getTime()}`,
    name: 'Mon theme',
    colors: {
      primary: '#3b82f6', primaryContent: white, secondary: '#8b5cf6', secondaryContent: white, accent: '#06b6d4',
      accentContent: white, neutral: '#64748b', neutralContent: white, base100: '#ffffff', base200: '#f1f5f9',
      base300: '#e2e8f0', baseContent: '#1e293b', info: '#3b82f6', infoContent: white, success: '#10b981',
      successContent: white, warning: '#f59e0b', warningContent: white, error: '#ef4444', errorContent: white,
    },
    borderRadius: { roundedBox: '0', roundedBtn: '0', roundedBadge: '0' },
    animations: { animationBtn: '0', animationInput: '0', btnFocusScale: '1' },
    extras: { fontFamily: '"Inter", system-ui, sans-serif', colorScheme: 'light' },
    isCustom: true,
    createdAt: now.toISOString(),
    updatedAt: now.toISOString(),
  };
}
