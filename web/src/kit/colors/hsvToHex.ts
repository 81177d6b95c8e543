import type { Hsv } from './Hsv';

/** "#rrggbb" of a hue, saturation and value (saturation and value clamped to 0–100, hue modulo 360). */
export function hsvToHex({ h, s, v }: Hsv): string {
  const sat = Math.min(100, Math.max(0, s)) / 100;
  const val = Math.min(100, Math.max(0, v)) / 100;
  const hue = ((h % 360) + 360) % 360;
  const c = val * sat;
  const x = c * (1 - Math.abs(((hue / 60) % 2) - 1));
  const m = val - c;
  const sector = Math.floor(hue / 60);
  const [r, g, b] = [
    [c, x, 0],
    [x, c, 0],
    [0, c, x],
    [0, x, c],
    [x, 0, c],
    [c, 0, x],
  ][sector % 6]!;
  const hex = (n: number) => Math.round(Math.min(255, Math.max(0, (n + m) * 255))).toString(16).padStart(2, '0');
  return `#${hex(r!)}${hex(g!)}${hex(b!)}`;
}
