// The one HTML cleaner of rich-text fields, for table cells and prints alike.
import createDOMPurify, { type DOMPurify } from 'dompurify';

const ALLOWED_TAGS = [
  'p', 'br', 'strong', 'b', 'em', 'i', 'u', 's', 'span', 'div', 'ul', 'ol', 'li',
  'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'table', 'thead', 'tbody', 'tr', 'td', 'th',
  // The rich-text field stores pictures inline; they are kept when their source is an image
  // written into the text itself.
  'img',
];
const IMAGE_ONLY_ATTRIBUTES = new Set(['src', 'width', 'height']);
const DATA_IMAGE = /^data:image\//i;

// Declarations that can make the reader fetch an outside address (a tracking pixel in another
// user's text): url(...) and the image functions that take a bare address. Escapes are
// refused outright, since "u\72 l(" is url( to the CSS parser.
const FETCHING = /url\s*\(|image-set\s*\(|image\s*\(|cross-fade\s*\(|element\s*\(|\\/i;

/** The style text without the declarations that could fetch something. */
function withoutFetches(style: string): string {
  const declarations: string[] = [];
  let current = '';
  let quote: string | null = null;
  let depth = 0;
  for (const ch of style.replace(/\/\*[\s\S]*?\*\//g, '')) {
    if (quote) {
      if (ch === quote) quote = null;
    } else if (ch === '"' || ch === "'") {
      quote = ch;
    } else if (ch === '(') {
      depth += 1;
    } else if (ch === ')') {
      depth = Math.max(0, depth - 1);
    } else if (ch === ';' && depth === 0) {
      declarations.push(current);
      current = '';
      continue;
    }
    current += ch;
  }
  declarations.push(current);
  return declarations
    .map((d) => d.trim())
    .filter((d) => d !== '' && !FETCHING.test(d))
    .join('; ');
}

let purifier: DOMPurify | undefined;

function instance(): DOMPurify {
  if (purifier) return purifier;
  const p = createDOMPurify(window);
  p.addHook('uponSanitizeAttribute', (node, data) => {
    const name = data.attrName.toLowerCase();
    if (IMAGE_ONLY_ATTRIBUTES.has(name)) {
      const isImage = node.nodeName.toLowerCase() === 'img';
      if (!isImage || (name === 'src' && !DATA_IMAGE.test(data.attrValue.trim()))) data.keepAttr = false;
      return;
    }
    if (name === 'style') {
      const cleaned = withoutFetches(data.attrValue);
      if (cleaned === '') data.keepAttr = false;
      else data.attrValue = cleaned;
    }
  });
  p.addHook('afterSanitizeAttributes', (node) => {
    if (node.nodeName.toLowerCase() === 'img' && !(node as Element).hasAttribute('src')) node.parentNode?.removeChild(node);
  });
  purifier = p;
  return p;
}

/**
 * The HTML with only the rich-text tags, the style and class attributes (and an image's
 * source, width and height) kept; event attributes always removed; "" for an empty input.
 */
export function sanitizeHtml(html: string | null | undefined): string {
  if (!html) return '';
  return instance().sanitize(html, OPTIONS);
}

const OPTIONS = {
  ALLOWED_TAGS,
  ALLOWED_ATTR: ['style', 'class', 'src', 'width', 'height'],
  FORBID_ATTR: ['onerror', 'onload', 'onclick', 'onmouseover'],
  ALLOW_DATA_ATTR: false,
  ALLOW_ARIA_ATTR: false,
};

let inertDocument: Document | undefined;

/**
 * Many texts cleaned as `sanitizeHtml` cleans each, in one pass of the cleaner, as nodes ready to
 * be inserted: a long document of lines pays for one scratch document instead of one per line,
 * and no text is serialised and parsed again. Every text is parsed on its own, in a box of a
 * document that runs and loads nothing, so no text can close its box or reach into another's.
 * Parsed as the inside of a box, a closing tag at the very start of a text gives an empty
 * element where the whole-document parse of `sanitizeHtml` drops it.
 */
export function sanitizeHtmlFragments(htmls: readonly (string | null | undefined)[]): DocumentFragment[] {
  inertDocument ??= document.createElement('template').content.ownerDocument;
  const root = inertDocument.createElement('div');
  for (const html of htmls) {
    const box = inertDocument.createElement('div');
    if (html) box.innerHTML = html;
    root.appendChild(box);
  }
  const body = htmls.length > 0 ? instance().sanitize(root, { ...OPTIONS, RETURN_DOM: true }) : null;
  // A copy of the list: the live one is walked again from its start after every move out of a box.
  const boxes = body?.lastElementChild ? Array.from(body.lastElementChild.children) : undefined;
  return htmls.map((html, i) => {
    const fragment = document.createDocumentFragment();
    // The boxes are plain divs, which the cleaner keeps; should one go, each text is cleaned alone.
    if (boxes && boxes.length === htmls.length) fragment.append(...Array.from(boxes[i]!.childNodes));
    else fragment.append(document.createRange().createContextualFragment(sanitizeHtml(html)));
    return fragment;
  });
}
