import type { CellEdges } from './cellEdges';

/** The inline background of a cell's dashed bands (2 pixels wide, 6 pixels of colour then 4 clear). */
export interface DashedBands {
  backgroundImage: string;
  backgroundSize: string;
  backgroundPosition: string;
  backgroundRepeat: string;
  /** The edges drawn, in the order of the layers. */
  edges: readonly ('top' | 'bottom' | 'left' | 'right')[];
}

const EDGE_ORDER = ['top', 'bottom', 'left', 'right'] as const;
type Edge = (typeof EDGE_ORDER)[number];

/**
 * Bands on the given edges in that colour. A still band is drawn once along its edge; a
 * moving one is a 10-pixel tile repeated along it, so shifting its position moves the dashes.
 */
export function dashedBands(edges: CellEdges, color: string, moving: boolean): DashedBands | null {
  const chosen = EDGE_ORDER.filter((e) => edges[e]);
  if (chosen.length === 0) return null;
  const horizontal = (e: Edge) => e === 'top' || e === 'bottom';
  const image = (e: Edge) => {
    const direction = horizontal(e) ? 'to right' : 'to bottom';
    return moving
      ? `linear-gradient(${direction}, ${color} 0 6px, transparent 6px 10px)`
      : `repeating-linear-gradient(${direction}, ${color} 0 6px, transparent 6px 10px)`;
  };
  const size = (e: Edge) => (horizontal(e) ? (moving ? '10px 2px' : '100% 2px') : moving ? '2px 10px' : '2px 100%');
  const place = (e: Edge) => ({ top: '0 0', bottom: '0 100%', left: '0 0', right: '100% 0' })[e];
  const repeat = (e: Edge) => (moving ? (horizontal(e) ? 'repeat-x' : 'repeat-y') : 'no-repeat');
  return {
    backgroundImage: chosen.map(image).join(', '),
    backgroundSize: chosen.map(size).join(', '),
    backgroundPosition: chosen.map(place).join(', '),
    backgroundRepeat: chosen.map(repeat).join(', '),
    edges: chosen,
  };
}
