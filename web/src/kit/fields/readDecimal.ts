/**
 * A typed decimal number, or undefined when it cannot be read. The comma is read as the
 * decimal separator (a French user types "1,5"), and spaces used to group thousands are
 * dropped; a text with both a comma and a point, or anything else that is not a plain
 * decimal, gives no value.
 */
export function readDecimal(text: string): number | undefined {
  const compact = text.trim().replace(/[\s\u00a0\u202f]/g, '');
  if (compact === '') return undefined;
  if (compact.includes(',') && compact.includes('.')) return undefined;
  const normal = compact.replace(',', '.');
  if (!/^[+-]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i.test(normal)) return undefined;
  const n = Number(normal);
  return Number.isFinite(n) ? n : undefined;
}
