import { readColor } from './readColor';

/** The integer 0xRRGGBB of a colour text; null when unreadable. */
export function hexToColorInt(text: string | null | undefined): number | null {
  const hex = readColor(text);
  return hex ? parseInt(hex.slice(1), 16) : null;
}
