/**
 * The value a fixed option writes: null for the no-value option, a number when its text is
 * exactly a number's own text (the text 12 gives 12; 012 or 1.50 stay text), else the value.
 */
export function fixedOptionValue(value: string | number | null | undefined): string | number | null {
  if (value === null || value === undefined || value === '') return null;
  if (typeof value === 'number') return value;
  const n = Number(value);
  return value.trim() !== '' && Number.isFinite(n) && String(n) === value ? n : value;
}
