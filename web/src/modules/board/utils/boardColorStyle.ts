import type { CSSProperties } from 'react';
import { boardLayoutOps } from './boardLayoutOps';

const THEME_COLORS = new Set(['primary', 'secondary', 'accent', 'info', 'success', 'warning', 'error', 'neutral']);

/** The CSS colour of an item's `bg`: a theme colour's variable or the custom hex colour; null when it draws nothing. */
export function boardColorValue(bg: string | null | undefined): string | null {
  if (bg === null || bg === undefined || !boardLayoutOps.isDrawableColor(bg)) return null;
  return THEME_COLORS.has(bg) ? `var(--color-${bg})` : bg;
}

/** The frame of a coloured item: a border of its colour at 80 % opacity (the bottom bar is drawn apart). */
export function boardColorStyle(bg: string | null | undefined): CSSProperties | undefined {
  const color = boardColorValue(bg);
  return color === null ? undefined : { borderColor: `color-mix(in oklab, ${color} 80%, transparent)` };
}
