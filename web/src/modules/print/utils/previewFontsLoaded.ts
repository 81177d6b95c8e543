import { previewFontWeights } from './previewFontWeights';

/** The fonts a preview in `family` is set in: that family and Inter, its fallback, in every weight the documents use. */
export function previewFontQueries(family: string): string[] {
  return [...new Set([family, 'Inter'])].flatMap((f) => previewFontWeights(f).map((w) => `${w} 10pt "${f}"`));
}

/** True when nothing of the preview's fonts is left to load in the document (or it has no font interface). */
export function previewFontsLoaded(doc: Document, family: string): boolean {
  const fonts = (doc as Document & { fonts?: FontFaceSet }).fonts;
  return typeof fonts?.check !== 'function' || previewFontQueries(family).every((font) => fonts.check(font));
}

/**
 * Loads the preview's fonts, giving up after `timeoutMs`: a font that never comes must not keep
 * a document from being laid out (the preview measures again once the fonts report ready).
 */
export async function loadPreviewFonts(doc: Document, family: string, timeoutMs: number): Promise<void> {
  const fonts = (doc as Document & { fonts?: FontFaceSet }).fonts;
  if (typeof fonts?.load !== 'function') return;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<void>((resolve) => (timer = setTimeout(resolve, timeoutMs)));
  const loaded = Promise.all(previewFontQueries(family).map((font) => fonts.load(font).catch(() => undefined)));
  await Promise.race([loaded, late]);
  clearTimeout(timer);
}
