/**
 * A colour text as "#rrggbb": surrounding spaces and a leading "#" dropped, lower-cased, three
 * hex digits doubled ("f80" → "#ff8800"); null for anything other than six hex digits.
 */
export function readColor(text: string | null | undefined): string | null {
  if (typeof text !== 'string') return null;
  let s = text.trim().toLowerCase();
  if (s.startsWith('#')) s = s.slice(1);
  if (/^[0-9a-f]{3}$/.test(s)) s = s.replace(/./g, (c) => c + c);
  return /^[0-9a-f]{6}$/.test(s) ? `#${s}` : null;
}
