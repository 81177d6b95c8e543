import { hexToHsv } from './hexToHsv';
import { hsvToHex } from './hsvToHex';

/**
 * A stored colour made legible on badges and calendar items: a coloured one (saturation at
 * least 10) gets a saturation of at least 55, every colour a value of at most 85; greys keep
 * their saturation. An unreadable text is returned unchanged.
 */
export function normalizeDisplayColor(text: string): string {
  const hsv = hexToHsv(text);
  if (!hsv) return text;
  const s = hsv.s >= 10 ? Math.max(hsv.s, 55) : hsv.s;
  return hsvToHex({ h: hsv.h, s, v: Math.min(hsv.v, 85) });
}
