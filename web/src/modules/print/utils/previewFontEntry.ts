import { PREVIEW_FONTS } from './PREVIEW_FONTS';
import type { PreviewFont } from './PreviewFont';

/** The registry entry of a family; Inter's for a family the registry does not hold. */
export function previewFontEntry(family: string): PreviewFont {
  return PREVIEW_FONTS[family] ?? PREVIEW_FONTS.Inter!;
}
