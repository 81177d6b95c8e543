/** "#rrggbb" of a colour stored as an integer (red bits 16–23, green 8–15, blue 0–7); null for no value. */
export function colorIntToHex(value: number | null | undefined): string | null {
  if (value === null || value === undefined || !Number.isFinite(value)) return null;
  return `#${(Math.trunc(value) & 0xffffff).toString(16).padStart(6, '0')}`;
}
