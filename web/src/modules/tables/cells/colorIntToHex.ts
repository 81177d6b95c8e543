/** A stored 24-bit RGB integer as "#rrggbb"; null for a value that is not a number. */
export function colorIntToHex(value: unknown): string | null {
  if (value === null || value === undefined || value === '') return null;
  const n = Number(value);
  if (!Number.isFinite(n)) return null;
  return `#${(Math.trunc(n) & 0xffffff).toString(16).padStart(6, '0')}`;
}
