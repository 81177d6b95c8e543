import { createContext } from 'react';
import { sanitizeHtml, sanitizeHtmlFragments } from '../../tables/cells/sanitizeHtml';
import { isPlainRichText } from './isPlainRichText';
import { BoundedMap } from '../../../utils/boundedMap';

// A document of thousands of lines would clean each designation on its own, and the cleaner's
// cost is mostly its scratch document: inside a preview the designations of one commit are
// cleaned together just before they are measured, and a cleaned text is kept, as nodes, for
// the pages that show it again.

/** True under a preview, which cleans its designations in one pass before it measures them. */
export const DesignationBatchContext = createContext(false);

const texts = new BoundedMap<string, string>(20_000);
const nodes = new BoundedMap<string, DocumentFragment>(20_000);
const pending: { element: HTMLElement; html: string }[] = [];
let scheduled = false;

/** The designation cleaned of anything but rich-text markup, from the cache when it was cleaned before. */
export function cleanDesignation(html: string): string {
  let clean = texts.get(html);
  if (clean === undefined) {
    clean = sanitizeHtml(html);
    texts.set(html, clean);
  }
  return clean;
}

/** Fills the element with the cleaned designation: now when it is known, else with the next batch. */
export function fillDesignation(element: HTMLElement, html: string): void {
  const clean = nodes.get(html);
  if (clean !== undefined) {
    element.replaceChildren(clean.cloneNode(true));
    return;
  }
  pending.push({ element, html });
  if (!scheduled) {
    scheduled = true;
    // A commit that no preview measures is filled before the browser paints.
    queueMicrotask(flushDesignations);
  }
}

/** Cleans every designation waiting for its batch in one pass and fills their elements. */
export function flushDesignations(): void {
  scheduled = false;
  if (pending.length === 0) return;
  const batch = pending.splice(0);
  const unknown = [...new Set(batch.map((p) => p.html))].filter((html) => !nodes.has(html));
  const plain = unknown.filter(isPlainRichText);
  const plainSet = new Set(plain);
  const parsed = parsePlain(plain);
  const rest = parsed ? unknown.filter((html) => !plainSet.has(html)) : unknown;
  const fresh = new Map(sanitizeHtmlFragments(rest).map((clean, i) => [rest[i]!, clean]));
  if (parsed) plain.forEach((html, i) => fresh.set(html, parsed[i]!));
  for (const [html, clean] of fresh) nodes.set(html, clean);
  for (const { element, html } of batch) {
    const clean = fresh.get(html) ?? nodes.get(html);
    if (clean) element.replaceChildren(clean.cloneNode(true));
  }
}

let scratch: Document | undefined;

/**
 * Plain rich texts as nodes, all parsed in one pass of the parser, each in a box of a document
 * that runs and loads nothing; null should the boxes not come out one per text. The cleaner
 * would give these texts back unchanged, and most lines of a long document are such texts: one
 * parse instead of one per line is most of what cleaning thousands of lines cost.
 */
function parsePlain(htmls: string[]): DocumentFragment[] | null {
  if (htmls.length === 0) return [];
  scratch ??= document.implementation.createHTMLDocument('');
  const root = scratch.createElement('div');
  root.innerHTML = htmls.map((html) => `<div>${html}</div>`).join('');
  if (root.children.length !== htmls.length) return null;
  // A copy of the list: the live one is walked again from its start after every move out of a box.
  return Array.from(root.children).map((box) => {
    const fragment = document.createDocumentFragment();
    fragment.append(...Array.from(box.childNodes));
    return fragment;
  });
}
