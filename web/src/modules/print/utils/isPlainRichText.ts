const INLINE = new Set(['b', 'strong', 'i', 'em', 'u', 's', 'span']);
const TOKEN = /<(\/?)([a-z]+)\s*(\/?)>|[^<]+/y;

/**
 * True for a text made only of paragraphs, line breaks and the inline emphasis tags, without
 * attributes, each tag closed by its own end tag, no paragraph inside another or inside an
 * emphasis. The cleaner would give such a text back as it is, and the HTML parser builds exactly
 * the tree it reads, closing nothing on its own: texts like this can be parsed side by side, each
 * in its box, none reaching into the next.
 */
export function isPlainRichText(html: string): boolean {
  const open: string[] = [];
  TOKEN.lastIndex = 0;
  while (TOKEN.lastIndex < html.length) {
    const m = TOKEN.exec(html);
    if (!m) return false;
    const [, closing, name, selfClosing] = m;
    if (name === undefined) continue;
    if (name === 'br') {
      if (closing) return false;
      continue;
    }
    if (selfClosing) return false;
    if (closing) {
      if (open.pop() !== name) return false;
      continue;
    }
    if (name === 'p' ? open.length > 0 : !INLINE.has(name)) return false;
    open.push(name);
  }
  return open.length === 0;
}
