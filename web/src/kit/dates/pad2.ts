/** Two digits, with a leading zero. */
export function pad2(n: number): string {
  return String(n).padStart(2, '0');
}
