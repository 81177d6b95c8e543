/**
 * A link address the composer accepts: http, https or mailto only (a "javascript:" or "data:"
 * address would run or carry content when clicked). Anything else gives null.
 */
export function safeLinkUrl(input: string): string | null {
  const text = input.trim();
  if (text === '') return null;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  return url.protocol === 'http:' || url.protocol === 'https:' || url.protocol === 'mailto:' ? url.href : null;
}
