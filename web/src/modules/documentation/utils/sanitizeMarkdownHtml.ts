// The markup the documentation pages keep. It allows style, id and links' addresses, which
// is acceptable only because every document is compiled into the page: none is ever loaded
// while the page runs, and nothing a user or a server writes goes through here.
import DOMPurify from 'dompurify';

export const MARKDOWN_ALLOWED_TAGS: readonly string[] = [
  'p', 'br', 'hr', 'strong', 'b', 'em', 'i', 'u', 's', 'del', 'span', 'div', 'ul', 'ol', 'li', 'blockquote', 'a', 'code',
  'pre', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'table', 'thead', 'tbody', 'tr', 'td', 'th', 'section', 'header', 'footer',
];
export const MARKDOWN_ALLOWED_ATTRIBUTES: readonly string[] = ['style', 'class', 'id', 'href', 'target', 'rel'];
const FORBIDDEN_ATTRIBUTES = ['onerror', 'onload', 'onclick', 'onmouseover'];

/**
 * `pictures`: the addresses of the pictures the document may show, all of them compiled into
 * the page; an image of any other address (one written as markup in the document) is removed.
 */
export function sanitizeMarkdownHtml(html: string, pictures: ReadonlySet<string> = new Set()): string {
  if (html === '') return '';
  const options = { ALLOWED_TAGS: [...MARKDOWN_ALLOWED_TAGS], ALLOWED_ATTR: [...MARKDOWN_ALLOWED_ATTRIBUTES], FORBID_ATTR: FORBIDDEN_ATTRIBUTES };
  if (pictures.size === 0) return DOMPurify.sanitize(html, options);
  DOMPurify.addHook('uponSanitizeElement', (node, data) => {
    if (data.tagName === 'img' && !pictures.has((node as Element).getAttribute('src') ?? '')) node.parentNode?.removeChild(node);
  });
  try {
    return DOMPurify.sanitize(html, { ...options, ALLOWED_TAGS: [...options.ALLOWED_TAGS, 'img'], ALLOWED_ATTR: [...options.ALLOWED_ATTR, 'src', 'alt'] });
  } finally {
    DOMPurify.removeHook('uponSanitizeElement');
  }
}
