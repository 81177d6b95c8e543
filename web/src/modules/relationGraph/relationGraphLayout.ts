// What the relation graph page draws over the core's laid-out tree: the links (a line to a
// single child, a brace before several), the parents pinned while their children scroll by,
// and the zoom's bounds.
import type { GraphNode } from '../../core/types/services';

export const CARD_WIDTH = 200;
export const CARD_HEIGHT = 56;
const COLUMN_GAP = 64;
const BRACE_GAP = 6;
const BRACE_RADIUS = 9;
export const ZOOM_MIN = 0.4;
export const ZOOM_MAX = 1.6;

export type { GraphNode, RelationGraph } from '../../core/types/services';

export function cardinalityOf(kind: string): 'one' | 'many' | 'ref' {
  if (kind === 'childCascade' || kind === 'childNoCascade') return 'many';
  if (kind === 'lookup') return 'ref';
  return 'one';
}

/** The zoom kept within 0.4 to 1.6 (a float's last digits set aside at the bounds). */
export function clampZoom(z: number): number {
  if (!Number.isFinite(z)) return 1;
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Math.round(z * 1e6) / 1e6));
}

export function indexGraph(root: GraphNode) {
  const nodes: GraphNode[] = [];
  const byId = new Map<string, GraphNode>();
  const parentOf = new Map<string, GraphNode>();
  const walk = (n: GraphNode) => {
    nodes.push(n);
    byId.set(n.id, n);
    for (const c of n.children) {
      parentOf.set(c.id, n);
      walk(c);
    }
  };
  walk(root);
  return { nodes, byId, parentOf };
}

/** The SVG paths of every link: from the middle of a parent's right edge to its children. */
export function linkPaths(root: GraphNode): string[] {
  const out: string[] = [];
  const walk = (n: GraphNode) => {
    if (n.children.length > 0) {
      const px = n.x + CARD_WIDTH;
      const py = n.y + CARD_HEIGHT / 2;
      const half = px + COLUMN_GAP / 2;
      const mids = n.children.map((c) => c.y + CARD_HEIGHT / 2);
      const childX = n.children[0]!.x;
      if (n.children.length === 1) out.push(`M${px},${py} H${half} V${mids[0]} H${childX}`);
      else {
        const bx = childX - BRACE_GAP;
        const top = mids[0]!;
        const bottom = mids[mids.length - 1]!;
        const middle = (top + bottom) / 2;
        const r = BRACE_RADIUS;
        const tip = bx - 2 * r;
        out.push(`M${px},${py} H${half} V${middle} H${tip}`);
        out.push(
          `M${bx},${top} Q${bx - r},${top} ${bx - r},${top + r} V${middle - r} Q${bx - r},${middle} ${tip},${middle} ` +
            `Q${bx - r},${middle} ${bx - r},${middle + r} V${bottom - r} Q${bx - r},${bottom} ${bx},${bottom}`,
        );
        for (const m of mids) out.push(`M${bx},${m} H${childX}`);
      }
    }
    n.children.forEach(walk);
  };
  walk(root);
  return out;
}

/**
 * The parents to draw again pinned at the top of the visible area (`top`, in canvas units):
 * those whose children's span holds that top while the parent itself has scrolled above it,
 * never lower than the span's bottom less one card.
 */
export function stickyParents(root: GraphNode, top: number): { node: GraphNode; y: number }[] {
  const out: { node: GraphNode; y: number }[] = [];
  const walk = (n: GraphNode) => {
    if (n.children.length > 0) {
      const first = n.children[0]!.y;
      const last = n.children[n.children.length - 1]!.y + CARD_HEIGHT;
      if (n.y < top && first <= top && top < last) out.push({ node: n, y: Math.min(top, last - CARD_HEIGHT) });
    }
    n.children.forEach(walk);
  };
  walk(root);
  return out;
}

/** Width of a text at a font, in pixels (the page measures with a canvas; tests give their own). */
export type TextMeasure = (text: string, fontSize: number, bold: boolean) => number;

/**
 * A card's text broken into lines of at most `width` pixels, word by word, so that nothing of it
 * is cut: a text needing more than `maxLines` lines is drawn smaller until it fits (down to
 * `minFontSize`, where its last line takes what is left).
 */
export function fitCardText(
  text: string,
  width: number,
  measure: TextMeasure,
  { fontSize, minFontSize = fontSize * 0.75, maxLines = 1, bold = false }: { fontSize: number; minFontSize?: number; maxLines?: number; bold?: boolean },
): { lines: string[]; fontSize: number } {
  const words = text.split(/\s+/).filter(Boolean);
  const linesAt = (size: number) => {
    const lines: string[] = [];
    let current = '';
    for (const word of words) {
      const next = current ? `${current} ${word}` : word;
      if (current && measure(next, size, bold) > width) {
        lines.push(current);
        current = word;
      } else current = next;
    }
    if (current) lines.push(current);
    return lines;
  };
  for (let size = fontSize; size >= minFontSize; size -= 0.5) {
    const lines = linesAt(size);
    if (lines.length <= maxLines && lines.every((l) => measure(l, size, bold) <= width)) return { lines, fontSize: size };
  }
  const lines = linesAt(minFontSize);
  return { lines: [...lines.slice(0, maxLines - 1), lines.slice(maxLines - 1).join(' ')], fontSize: minFontSize };
}
