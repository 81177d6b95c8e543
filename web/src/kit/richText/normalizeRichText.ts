/**
 * The stored form of an editor's HTML: kept as is when it holds an image; null when, without
 * its tags and non-breaking spaces, only white space is left; else kept as is.
 */
export function normalizeRichText(html: string | null | undefined): string | null {
  if (html === null || html === undefined) return null;
  if (/<img\b/i.test(html)) return html;
  const text = html.replace(/<[^>]*>/g, '').replace(/&nbsp;|&#160;|\u00a0/gi, '');
  return text.trim() === '' ? null : html;
}
