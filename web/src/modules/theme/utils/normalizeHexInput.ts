/**
 * What a colour field's text becomes when validated: "#" and six hex digits (a three-digit
 * form doubled, the "#" added); an empty field gives black; anything else is refused (null).
 */
export function normalizeHexInput(text: string): string | null {
  const t = text.trim();
  if (t === '') return '#000000';
  const m = /^#?([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(t);
  if (!m) return null;
  const digits = m[1]!.length === 3 ? [...m[1]!].map((d) => d + d).join('') : m[1]!;
  return `#${digits.toLowerCase()}`;
}
