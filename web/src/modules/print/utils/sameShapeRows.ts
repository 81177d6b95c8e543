import { outerHeightMm } from './splitOversizedRow';

// Most rows of a long document have the same markup and the same classes, and hold texts of one
// line each: such rows are as tall as one another. Laying every one of them out is most of what
// measuring thousands of lines costs, so a row is laid out only when no row of its shape was, or
// when its texts may not fit on one line; the others are left out of the layout (hidden in the
// measuring page) and take the height of the row laid out for their shape.
//
// Two rows share a shape when their markup is the same but for the texts, and so are their place
// among their siblings (first, last, odd) and their neighbours' classes. The row of least text is
// laid out, and stands for the others only when no other text could make a row of that shape
// taller: each of its texts on one line; no float, positioned, flex, grid or inline-block box, no
// replaced element, no generated content, no inline box with horizontal spacing; a table row only
// in a table of fixed layout with separate borders. Another row then takes its height when each
// of its lines, its texts measured on a canvas in the fonts of that row, leaves a margin.

/** Set on a row whose height is taken from another of its shape: it is not laid out. */
export const SAME_SHAPE_ATTRIBUTE = 'data-pp-same-shape';

const BOXES = new Set(['block', 'inline', 'table-row', 'table-cell', 'flow-root', 'none']);
const NO_WRAP = new Set(['nowrap', 'pre']);
const KEEPS_NEWLINES = new Set(['pre', 'pre-wrap', 'pre-line', 'break-spaces']);

const REPLACED_TAG = /<(?:img|svg|video|canvas|iframe|object|embed|input|textarea|select|button|math|picture|audio)[\s>/]/i;
const IGNORED_ATTRIBUTES = / data-(?:line-id|pp-[\w-]+)="[^"]*"/g;
const TEXT = />([^<]+)</g;

/**
 * The row's markup without its texts (a text with something else than spaces is "#"), or null
 * when it holds a replaced element. The browser writes the markup out faster than a walk of the
 * nodes would; a text holds no "<" once written out, nor an attribute a plain quote.
 */
function markupShape(element: Element): string | null {
  const html = element.outerHTML;
  if (REPLACED_TAG.test(html)) return null;
  return html.replace(IGNORED_ATTRIBUTES, '').replace(TEXT, (whole, text: string) => (/\S/.test(text) ? '>#<' : whole));
}

const parents = new WeakMap<Node, number>();
let nextParent = 0;

function shapeKey(row: HTMLElement, index: number): string | null {
  const parent = row.parentNode;
  if (!parent) return null;
  const markup = markupShape(row);
  if (markup === null) return null;
  let id = parents.get(parent);
  if (id === undefined) {
    id = nextParent++;
    parents.set(parent, id);
  }
  const neighbour = (e: Element | null) => (e ? `${e.tagName}.${e.getAttribute('class') ?? ''}` : '-');
  const next = row.nextElementSibling;
  return `${id}|${index === 0 ? 'first' : index % 2}|${next ? '' : 'last'}|${neighbour(row.previousElementSibling)}|${neighbour(next)}|${markup}`;
}

/** Each row's place among its parent's children, every parent's children walked once. */
function placesAmongSiblings(rows: readonly HTMLElement[]): Map<Element, number> {
  const places = new Map<Element, number>();
  const walked = new Set<Node>();
  for (const row of rows) {
    const parent = row.parentNode;
    if (!parent || walked.has(parent)) continue;
    walked.add(parent);
    let i = 0;
    for (let child = parent.firstElementChild; child; child = child.nextElementSibling) places.set(child, i++);
  }
  return places;
}

function textNodes(root: Element): Text[] {
  const walker = root.ownerDocument.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const out: Text[] = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) out.push(node as Text);
  return out;
}

interface TextOfShape {
  /** The line it is on (an index in `lines`), or -1 when its width does not matter (not laid out, or on a line that does not wrap). */
  line: number;
  font: string;
  sizePx: number;
  /** Letter and word spacing together, the most a character can gain from them. */
  spacingPx: number;
  letterSpacing: string;
  wordSpacing: string;
  transform: 'none' | 'uppercase' | 'lowercase';
  keepsNewlines: boolean;
}

interface Shape {
  heightMm: number;
  texts: TextOfShape[];
  /** The width each line's texts may take, in CSS pixels. */
  lines: number[];
}

let context: CanvasRenderingContext2D | null | undefined;

function canvas(): CanvasRenderingContext2D | null {
  if (context === undefined) context = document.createElement('canvas').getContext('2d');
  return context;
}

// What the canvas was last set to: reading its font back gives another spelling of it.
const applied = { font: '', letterSpacing: '0px', wordSpacing: '0px' };
const fontsTaken = new Map<string, boolean>();

/** Whether the canvas takes the font as it is written (it keeps its former font otherwise). */
function canvasTakes(ctx: CanvasRenderingContext2D, font: string): boolean {
  let taken = fontsTaken.get(font);
  if (taken === undefined) {
    ctx.font = '1px serif';
    ctx.font = font;
    taken = ctx.font !== '1px serif';
    fontsTaken.set(font, taken);
    applied.font = taken ? font : '1px serif';
  }
  return taken;
}

const advances = new Map<string, Map<string, number>>();
/** Alphabets whose letters keep their forms side by side (Latin, Greek, Cyrillic), and common punctuation and currency signs. */
const UNSHAPED = /^[\u0000-\u036f\u0370-\u052f\u1e00-\u1fff\u2000-\u20cf]*$/;

/**
 * At least the width of `data` shaped: the sum of its characters' own widths plus a tenth of the
 * font size for each, more than kerning or ligatures add to a pair of such characters; Infinity
 * for a text of other characters.
 */
function widthBound(ctx: CanvasRenderingContext2D, text: TextOfShape, data: string): number {
  if (!UNSHAPED.test(data)) return Infinity;
  let known = advances.get(text.font);
  if (!known) {
    known = new Map();
    advances.set(text.font, known);
  }
  const shown = transformed(text, data);
  let sum = 0;
  for (const c of shown) {
    let advance = known.get(c);
    if (advance === undefined) {
      setCanvas(ctx, text);
      advance = ctx.measureText(c).width;
      known.set(c, advance);
    }
    sum += advance + 0.1 * text.sizePx + Math.max(0, text.spacingPx);
  }
  return sum;
}

const transformed = (text: TextOfShape, data: string) =>
  text.transform === 'uppercase' ? data.toUpperCase() : text.transform === 'lowercase' ? data.toLowerCase() : data;

function setCanvas(ctx: CanvasRenderingContext2D, text: TextOfShape): void {
  if (applied.font !== text.font) ctx.font = applied.font = text.font;
  if (applied.letterSpacing !== text.letterSpacing) ctx.letterSpacing = applied.letterSpacing = text.letterSpacing;
  if (applied.wordSpacing !== text.wordSpacing) ctx.wordSpacing = applied.wordSpacing = text.wordSpacing;
}

function textWidth(ctx: CanvasRenderingContext2D, text: TextOfShape, data: string): number {
  setCanvas(ctx, text);
  return ctx.measureText(transformed(text, data)).width;
}

const px = (value: string) => Number.parseFloat(value) || 0;
const zeroPx = (value: string) => value === '0px' || value === '0';

/** Whether the table holding a row lays its columns out from its own width alone, so that rows left out change no column. */
function fixedTable(row: HTMLElement): boolean {
  const table = row.closest('table');
  if (!table) return false;
  const style = getComputedStyle(table);
  if (style.tableLayout !== 'fixed' || style.borderCollapse !== 'separate') return false;
  // A fixed layout needs a width that is not auto; only the computed value says so.
  const width = typeof table.computedStyleMap === 'function' ? table.computedStyleMap().get('width') : undefined;
  return width !== undefined && width !== null && String(width) !== 'auto';
}

/** What a row tells of its shape once laid out, or null when another text could make a row of that shape taller. */
function describeShape(row: HTMLElement, ctx: CanvasRenderingContext2D): Shape | null {
  if (row.tagName === 'TR' && !fixedTable(row)) return null;
  const styles = new Map<Element, CSSStyleDeclaration>();
  const styleOf = (e: Element) => {
    let s = styles.get(e);
    if (!s) {
      s = getComputedStyle(e);
      styles.set(e, s);
    }
    return s;
  };
  for (const element of [row, ...row.querySelectorAll('*')]) {
    const s = styleOf(element);
    if (!BOXES.has(s.display) || s.float !== 'none' || (s.position !== 'static' && s.position !== 'relative')) return null;
    if (element instanceof HTMLTableCellElement && element.rowSpan > 1) return null;
    if (s.display === 'inline') {
      for (const side of [s.paddingLeft, s.paddingRight, s.borderLeftWidth, s.borderRightWidth, s.marginLeft, s.marginRight]) if (!zeroPx(side)) return null;
    } else if (s.display !== 'none' && !zeroPx(s.textIndent)) return null;
    for (const pseudo of ['::before', '::after']) {
      const content = getComputedStyle(element, pseudo).content;
      if (content !== 'none' && content !== 'normal') return null;
    }
  }
  const texts: TextOfShape[] = [];
  const lineOf = new Map<Element, number>();
  const lines: { block: Element; nodes: { node: Text; text: TextOfShape }[]; wraps: boolean }[] = [];
  for (const node of textNodes(row)) {
    const parent = node.parentElement!;
    let block: Element | null = parent;
    let hidden = false;
    while (block && block !== row && styleOf(block).display === 'inline') block = block.parentElement;
    for (let e: Element | null = parent; e && !hidden; e = e === row ? null : e.parentElement) hidden = styleOf(e).display === 'none';
    const s = styleOf(parent);
    if (hidden || !block) {
      texts.push({ line: -1, font: '', sizePx: 0, spacingPx: 0, letterSpacing: '', wordSpacing: '', transform: 'none', keepsNewlines: false });
      continue;
    }
    if (s.textTransform !== 'none' && s.textTransform !== 'uppercase' && s.textTransform !== 'lowercase') return null;
    const wraps = !NO_WRAP.has(s.whiteSpace);
    if (wraps && (s.fontVariantNumeric !== 'normal' || s.fontFeatureSettings !== 'normal' || s.fontVariantCaps !== 'normal' || s.fontStretch !== '100%'))
      return null;
    let line = lineOf.get(block);
    if (line === undefined) {
      line = lines.length;
      lineOf.set(block, line);
      lines.push({ block, nodes: [], wraps: false });
    }
    const font = `${s.fontStyle} ${s.fontWeight} ${s.fontSize} ${s.fontFamily}`;
    if (wraps && !canvasTakes(ctx, font)) return null;
    const letterSpacing = s.letterSpacing === 'normal' ? '0px' : s.letterSpacing;
    const wordSpacing = s.wordSpacing === 'normal' ? '0px' : s.wordSpacing;
    const text: TextOfShape = {
      line,
      font,
      sizePx: px(s.fontSize),
      spacingPx: px(letterSpacing) + px(wordSpacing),
      letterSpacing,
      wordSpacing,
      transform: s.textTransform as TextOfShape['transform'],
      keepsNewlines: KEEPS_NEWLINES.has(s.whiteSpace),
    };
    texts.push(text);
    lines[line]!.nodes.push({ node, text });
    lines[line]!.wraps ||= wraps;
  }
  const range = row.ownerDocument.createRange();
  const widths: number[] = [];
  for (const line of lines) {
    // Every text of the line on one line box: one box each, all at the same height.
    let top: number | null = null;
    let left = Infinity;
    let right = -Infinity;
    for (const { node } of line.nodes) {
      range.selectNodeContents(node);
      const rects = [...range.getClientRects()].filter((r) => r.width > 0 || r.height > 0);
      if (rects.length > 1) return null;
      for (const r of rects) {
        if (top !== null && Math.abs(r.top - top) > 0.5) return null;
        top = r.top;
        left = Math.min(left, r.left);
        right = Math.max(right, r.right);
      }
    }
    if (!line.wraps) {
      widths.push(Infinity);
      continue;
    }
    const s = styleOf(line.block);
    const box = line.block.getBoundingClientRect().width - px(s.paddingLeft) - px(s.paddingRight) - px(s.borderLeftWidth) - px(s.borderRightWidth);
    let measured = 0;
    for (const { node, text } of line.nodes) measured += textWidth(ctx, text, node.data);
    // What the line holds beyond its texts' own widths, should the canvas measure a little less than the layout.
    const extra = right > left ? Math.max(0, right - left - measured) : 0;
    widths.push(box - extra - Math.max(2, 0.02 * box));
  }
  return { heightMm: outerHeightMm(row), texts, lines: widths };
}

/** Whether a row of the shape's markup fits its lines as the shape's first row does. */
function fitsShape(row: HTMLElement, shape: Shape, ctx: CanvasRenderingContext2D): boolean {
  const nodes = textNodes(row);
  if (nodes.length !== shape.texts.length) return false;
  // Each line by the bound of its texts' widths first, measured only when the bound passes it.
  const bound = shape.lines.map(() => 0);
  for (const [i, node] of nodes.entries()) {
    const text = shape.texts[i]!;
    if (text.line < 0) continue;
    if (text.keepsNewlines && /[\n\t]/.test(node.data)) return false;
    if (shape.lines[text.line] !== Infinity) bound[text.line]! += widthBound(ctx, text, node.data);
  }
  const used = shape.lines.map(() => 0);
  for (const [i, node] of nodes.entries()) {
    const text = shape.texts[i]!;
    if (text.line < 0 || bound[text.line]! <= shape.lines[text.line]!) continue;
    used[text.line]! += textWidth(ctx, text, node.data);
    if (used[text.line]! > shape.lines[text.line]!) return false;
  }
  return true;
}

/** Rows of one shape: the first one is laid out, the others wait for what it tells of them. */
export type ShapeGroups = HTMLElement[][];

/**
 * Leaves out of the layout every row of a shape but the one of least text, and lays out again a
 * row left out before that is now alone of its shape. Reads no layout: call it before anything is
 * measured, so that the rows left out are never laid out.
 */
export function leaveOutSameShapes(rows: readonly HTMLElement[]): ShapeGroups {
  const groups = new Map<string, HTMLElement[]>();
  const places = rows.length > 1 ? placesAmongSiblings(rows) : null;
  if (places)
    for (const row of rows) {
      const key = shapeKey(row, places.get(row) ?? 0);
      if (key === null) continue;
      const group = groups.get(key);
      if (group) group.push(row);
      else groups.set(key, [row]);
    }
  // The row of least text stands for its shape: the likeliest to hold each text on one line.
  const shared = [...groups.values()].filter((g) => g.length > 1);
  for (const group of shared) {
    let least = 0;
    const lengths = group.map((row) => (row.textContent ?? '').length);
    lengths.forEach((n, i) => n < lengths[least]! && (least = i));
    if (least > 0) [group[0], group[least]] = [group[least]!, group[0]!];
  }
  const leftOut = new Set<HTMLElement>();
  for (const group of shared) for (let i = 1; i < group.length; i++) leftOut.add(group[i]!);
  for (const row of rows) if (row.hasAttribute(SAME_SHAPE_ATTRIBUTE) !== leftOut.has(row)) row.toggleAttribute(SAME_SHAPE_ATTRIBUTE, leftOut.has(row));
  return shared;
}

/**
 * The heights, in millimetres, of the rows left out that take them from the row laid out for
 * their shape; every other row left out is laid out again (measure it as usual once this
 * returns). A shape taller than `maxMm` stands for no other row: such rows are cut, each from its own layout.
 */
export function heightsOfSameShapes(groups: ShapeGroups, maxMm: number): Map<HTMLElement, number> {
  const known = new Map<HTMLElement, number>();
  const ctx = canvas();
  for (const group of groups) {
    const described = ctx ? describeShape(group[0]!, ctx) : null;
    const shape = described && described.heightMm <= maxMm ? described : null;
    for (let i = 1; i < group.length; i++) {
      const row = group[i]!;
      if (shape && ctx && fitsShape(row, shape, ctx)) known.set(row, shape.heightMm);
      else row.removeAttribute(SAME_SHAPE_ATTRIBUTE);
    }
  }
  return known;
}
