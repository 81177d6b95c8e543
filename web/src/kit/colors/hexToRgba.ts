import { readColor } from './readColor';

/** The CSS text rgba(r, g, b, a) of a colour text and an alpha; null when unreadable. */
export function hexToRgba(text: string | null | undefined, alpha: number): string | null {
  const hex = readColor(text);
  if (!hex) return null;
  const channel = (i: number) => parseInt(hex.slice(i, i + 2), 16);
  return `rgba(${channel(1)}, ${channel(3)}, ${channel(5)}, ${alpha})`;
}
