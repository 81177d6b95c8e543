/**
 * A record's number field read as a number: a missing, non-numeric or non-finite value reads
 * as the fallback (0 unless another is given, e.g. null for a field left empty).
 */
export function numberOf(value: unknown): number;
export function numberOf<F>(value: unknown, fallback: F): number | F;
export function numberOf(value: unknown, fallback: unknown = 0): unknown {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}
