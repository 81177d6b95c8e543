/** The text a number field shows: empty for no value, exactly `decimals` places when given, else the shortest form. */
export function formatNumberEntry(value: unknown, decimals?: number): string {
  if (value === null || value === undefined || value === '') return '';
  const n = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(n)) return '';
  return decimals !== undefined ? n.toFixed(decimals) : String(n);
}
