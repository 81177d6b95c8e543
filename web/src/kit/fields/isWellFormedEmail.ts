/** An address is well-formed when, trimmed, it reads x@y.z (no spaces, no second "@"); the empty text counts as well-formed. */
export function isWellFormedEmail(text: string): boolean {
  const trimmed = text.trim();
  return trimmed === '' || /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(trimmed);
}
