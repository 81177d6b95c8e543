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

export function TreeConnector({ position, height, colorClass }: { position: SiblingPosition; height: number; colorClass: string }) {
  return (
    <svg width={WIDTH} height={height} className={`shrink-0 ${colorClass}`} fill="none" stroke="currentColor" strokeWidth={2} aria-hidden data-connector={position}>
      <path d={pathFor(position, height)} />
    </svg>
  );
}
