/** True when the value, as a number, is 0 or not a number (0, "0", "", null, undefined). */
export function isZeroValue(value: unknown): boolean {
  const n = Number(value ?? 0);
  return n === 0 || Number.isNaN(n);
}
