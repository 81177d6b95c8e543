import { PAGE_GAP_MM, PAGE_HEIGHT_MM, VIRTUAL_OVERSCAN_ROWS } from './PREVIEW_LAYOUT';

/** The first and last rows of pages rendered for real around a viewport scrolled to `scrollTop`. */
export function visiblePageRows(scrollTop: number, viewportHeight: number, zoom: number, pxPerMm: number): { first: number; last: number } {
  const pitch = (PAGE_HEIGHT_MM + PAGE_GAP_MM) * pxPerMm * zoom;
  const top = PAGE_GAP_MM * pxPerMm * zoom;
  return {
    first: Math.floor((scrollTop - top) / pitch) - VIRTUAL_OVERSCAN_ROWS,
    last: Math.floor((scrollTop - top + viewportHeight) / pitch) + VIRTUAL_OVERSCAN_ROWS,
  };
}
