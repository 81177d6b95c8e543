/**
 * Whether a cell's content surely fits its column on one line, so the cell needs no clip.
 *
 * Each clipped cell is a clip node of the paint's property trees and splits the table's paint
 * into more chunks, and every frame that brings rows into a scrolled table walks all of the
 * page's chunks again (the amounts and rates of a line table are seven of its twelve clipped
 * cells a row). Only a number in figures is judged (a text of the `font-mono` class: digits,
 * separators, a sign, a unit of € or %), by a bound rather than a measure: no character of it
 * is wider than 0.75 em (a percent sign counts as two), and a cell's text is 0.875 rem (the
 * table's size; 0.6875 when compact) unless its class makes it 1 rem; its room is the column's
 * width less the cell's padding (0.5 rem a side) and right border. Any other content, or a
 * column whose width is not known (`width` null), keeps its clip, and with it the ellipsis.
 */
export function fitsUnclipped(content: unknown, textClass: string | null, width: number | null): boolean {
  if (width === null || textClass === null || typeof content !== 'string') return false;
  const classes = textClass.split(/\s+/);
  if (!classes.includes('font-mono') || !NUMBER.test(content)) return false;
  const characters = content.length + (content.endsWith('%') ? 1 : 0);
  return characters * WIDEST_EM * (classes.includes('text-base') ? 1 : 0.875) * rootFontPixels() <= width - rootFontPixels() - 1;
}

/** A number as the table writes it: digits with their group and decimal separators, a sign, a unit. */
const NUMBER = /^[-+\u2212]?[\d.,: \u00a0\u202f]*\d[\d.,: \u00a0\u202f]*(?:[ \u00a0\u202f]?[€%])?$/;

const WIDEST_EM = 0.75;

let rootFont: number | null = null;

/** The root font size in pixels, read once (the page never changes it). */
function rootFontPixels(): number {
  if (rootFont === null) {
    const size = typeof document === 'undefined' ? Number.NaN : Number.parseFloat(getComputedStyle(document.documentElement).fontSize);
    rootFont = Number.isFinite(size) && size > 0 ? size : 16;
  }
  return rootFont;
}
