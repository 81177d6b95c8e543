import { PAGE_GAP_MM, PAGE_WIDTH_MM } from './PREVIEW_LAYOUT';

/** How many page columns fit across the preview's width (CSS pixels) at that zoom. */
export function previewColumns(widthPx: number, zoom: number, pxPerMm: number): number {
  const page = PAGE_WIDTH_MM * pxPerMm;
  const gap = PAGE_GAP_MM * pxPerMm;
  return Math.max(1, Math.floor((widthPx / zoom + gap) / (page + gap)));
}
