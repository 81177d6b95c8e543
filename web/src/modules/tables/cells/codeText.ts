/** A code cell's value as text: "" for null or undefined. */
export function codeText(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}
