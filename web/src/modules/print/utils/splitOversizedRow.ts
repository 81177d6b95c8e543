import { escapeHtml } from './escapeHtml';
import { pxToMm } from './measurePxPerMm';
import type { DesignationChunk } from './PreviewItem';

const TABLE_PARTS = new Set(['TR', 'THEAD', 'TBODY', 'TFOOT']);

/** Rendered height of an element with its vertical margins, in millimetres. */
export function outerHeightMm(element: Element): number {
  // Table rows and sections take no margins: their style is not read, which a long table would pay for every row.
  if (TABLE_PARTS.has(element.tagName)) return pxToMm(element.getBoundingClientRect().height);
  const style = getComputedStyle(element);
  const margins = (Number.parseFloat(style.marginTop) || 0) + (Number.parseFloat(style.marginBottom) || 0);
  return pxToMm(element.getBoundingClientRect().height + margins);
}

/** The designation's child blocks gathered into chunks of at most `targetMm`, none empty. */
export function splitDesignationByBlocks(designation: Element, targetMm: number, overheadMm: number): DesignationChunk[] {
  const chunks: DesignationChunk[] = [];
  let html = '';
  let height = 0;
  for (const child of Array.from(designation.children)) {
    const h = outerHeightMm(child);
    if (html !== '' && height + h > targetMm) {
      chunks.push({ designationHtml: html, heightMm: height + overheadMm });
      html = '';
      height = 0;
    }
    html += child.outerHTML;
    height += h;
  }
  if (html !== '') chunks.push({ designationHtml: html, heightMm: height + overheadMm });
  return chunks;
}

/** The designation's words laid out in a copy of its box, cut where the text passes `targetMm`. */
export function splitDesignationByWords(designation: HTMLElement, targetMm: number, overheadMm: number): DesignationChunk[] {
  // The text as laid out; the measuring page is invisible, so innerText would give nothing.
  const text = (designation.textContent ?? '').trim();
  if (text === '') return [];
  const words = text.split(/\s+/);
  if (words.length < 4) return [];
  const style = getComputedStyle(designation);
  const probe = document.createElement('div');
  probe.style.cssText = 'position:absolute;left:-9999px;top:0;visibility:hidden;margin:0;padding:0;border:0';
  probe.style.width = `${designation.getBoundingClientRect().width}px`;
  for (const prop of ['fontFamily', 'fontSize', 'fontWeight', 'lineHeight', 'whiteSpace', 'wordBreak', 'overflowWrap'] as const)
    probe.style[prop] = style[prop];
  document.body.appendChild(probe);
  try {
    const heightOf = (from: number, to: number) => {
      probe.textContent = words.slice(from, to).join(' ');
      return pxToMm(probe.getBoundingClientRect().height);
    };
    // A chunk is the longest run of words, one at least, whose text is no taller than the
    // target. A text only grows taller with more words, so the run is found by doubling its
    // length until it is too tall, then halving the gap, rather than word by word: a paragraph
    // of a thousand words takes a few dozen layouts of about a chunk's length, not a thousand.
    const chunks: DesignationChunk[] = [];
    let start = 0;
    while (start < words.length) {
      let fits = start + 1;
      let over = words.length + 1;
      for (let step = 1; fits + step < over; step *= 2) {
        if (heightOf(start, fits + step) > targetMm) {
          over = fits + step;
          break;
        }
        fits += step;
      }
      while (over - fits > 1) {
        const mid = (fits + over) >> 1;
        if (heightOf(start, mid) <= targetMm) fits = mid;
        else over = mid;
      }
      chunks.push({ designationHtml: escapeHtml(words.slice(start, fits).join(' ')), heightMm: heightOf(start, fits) + overheadMm });
      start = fits;
    }
    return chunks;
  } finally {
    probe.remove();
  }
}

/**
 * The parts of a rendered row too tall for `limitMm`: its designation cut at paragraph borders,
 * else by words; nothing when it fits or cannot be cut.
 */
export function splitOversizedRow(row: HTMLElement, limitMm: number): DesignationChunk[] | null {
  const designation = row.querySelector<HTMLElement>('td .designation, th .designation');
  if (!designation) return null;
  const rowHeight = pxToMm(row.getBoundingClientRect().height);
  if (rowHeight <= limitMm) return null;
  const overhead = Math.max(0, rowHeight - pxToMm(designation.getBoundingClientRect().height));
  const target = limitMm - overhead - 3;
  if (target <= 10) return null;
  if (designation.children.length >= 2) {
    const byBlocks = splitDesignationByBlocks(designation, target, overhead);
    if (byBlocks.length > 1) return byBlocks;
  }
  const byWords = splitDesignationByWords(designation, target, overhead);
  return byWords.length > 1 ? byWords : null;
}
