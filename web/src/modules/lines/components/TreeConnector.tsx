// The connector drawn beside a line at its level: a line starting a sibling group curves in
// from below, a middle one runs straight, the last curves in from above, an only child both.
import type { SiblingPosition } from '../utils/buildLineHierarchy';

const WIDTH = 12;
const CURVE = 4;

function pathFor(position: SiblingPosition, h: number): string {
  const mid = h / 2;
  switch (position) {
    case 'first':
      return `M 1 ${h} L 1 ${CURVE} Q 1 1 ${CURVE + 1} 1 L ${WIDTH} 1`;
    case 'middle':
      return `M 1 0 L 1 ${h}`;
    case 'last':
      return `M 1 0 L 1 ${h - CURVE} Q 1 ${h - 1} ${CURVE + 1} ${h - 1} L ${WIDTH} ${h - 1}`;
    default:
      return `M 1 0 L 1 ${mid - CURVE} Q 1 ${mid} ${CURVE + 1} ${mid} L ${WIDTH} ${mid} M 1 ${h} L 1 ${mid + CURVE} Q 1 ${mid} ${CURVE + 1} ${mid}`;
  }
}

const masks = new Map<string, string>();
/** The connector's path as a mask image, built once per position and height. */
function maskFor(position: SiblingPosition, h: number): string {
  const key = `${position}|${h}`;
  let mask = masks.get(key);
  if (mask === undefined) {
    const svg = `<svg xmlns='http://www.w3.org/2000/svg' width='${WIDTH}' height='${h}' fill='none' stroke='black' stroke-width='2'><path d='${pathFor(position, h)}'/></svg>`;
    mask = `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
    masks.set(key, mask);
  }
  return mask;
}

// Drawn as a mask over the text colour rather than as an inline SVG: every visible row has one,
// and an inline SVG is a separate piece of the grid's painting that each frame lays out again.
export function TreeConnector({ position, height, colorClass }: { position: SiblingPosition; height: number; colorClass: string }) {
  const mask = maskFor(position, height);
  return (
    <span
      className={`inline-block shrink-0 bg-current ${colorClass}`}
      style={{ width: WIDTH, height, maskImage: mask, WebkitMaskImage: mask }}
      aria-hidden
      data-connector={position}
    />
  );
}
