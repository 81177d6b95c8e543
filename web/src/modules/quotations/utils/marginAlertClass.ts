/** The margin field's alert: bold red below the minimum when one is set (an empty value counts as 0). */
export function marginAlertClass(rate: unknown, minimum: unknown): string {
  if (typeof minimum !== 'number' || !Number.isFinite(minimum)) return '';
  const value = typeof rate === 'number' && Number.isFinite(rate) ? rate : 0;
  return value < minimum ? 'text-error font-bold' : '';
}
