import { fetchAsDataUrl } from './fetchAsDataUrl';
import { previewFontEntry } from './previewFontEntry';

const cache = new Map<string, Promise<string>>();

/**
 * The @font-face rules of a family with every weight inlined, cached per registry entry for the
 * page's life; "" when a weight cannot be had (the document then uses the system's fonts).
 */
export function loadFontFaceCss(family: string): Promise<string> {
  const entry = previewFontEntry(family);
  const cached = cache.get(entry.family);
  if (cached) return cached;
  const css = Promise.all(
    entry.weights.map(async ({ weight, url }) => {
      const data = await fetchAsDataUrl(url);
      return `@font-face { font-family: "${entry.family}"; font-style: normal; font-weight: ${weight}; font-display: block; src: url("${data}") format("woff2"); }`;
    }),
  ).then(
    (rules) => rules.join('\n'),
    (error: unknown) => {
      console.error(`Failed to inline font ${entry.family} for print:`, error);
      return '';
    },
  );
  cache.set(entry.family, css);
  return css;
}

/** Forgets the inlined fonts (tests start each case afresh). */
export function clearFontFaceCache(): void {
  cache.clear();
}
