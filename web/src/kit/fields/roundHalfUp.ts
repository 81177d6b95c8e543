/** The number rounded to `decimals` places, halves toward positive infinity (2.5 → 3, -1.5 → -1). */
export function roundHalfUp(n: number, decimals: number): number {
  const factor = 10 ** decimals;
  return Math.round(n * factor) / factor;
}
