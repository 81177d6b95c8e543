/** True when the Date or date text gives a valid instant; false for none. */
export function isValidDate(value: Date | string | null | undefined): boolean {
  if (value === null || value === undefined || value === '') return false;
  const date = value instanceof Date ? value : new Date(value);
  return !Number.isNaN(date.getTime());
}
