import { PAGE_CONTENT_HEIGHT_MM, PAGE_FOOTER_BLOCK_ID } from './PREVIEW_LAYOUT';

/** The content height of a page once the measured page footer is taken off. */
export function usableHeightMm(heights: Record<string, number>, hasFooter: boolean): number {
  return PAGE_CONTENT_HEIGHT_MM - (hasFooter ? (heights[`block-${PAGE_FOOTER_BLOCK_ID}`] ?? 0) : 0);
}
