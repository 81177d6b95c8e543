import { previewFontWeights } from './previewFontWeights';

/** Waits until every embedded weight of the family is usable in that document; failures are ignored. */
export async function waitForFonts(doc: Document, family: string): Promise<void> {
  const fonts = (doc as Document & { fonts?: FontFaceSet }).fonts;
  if (!fonts) {
    await new Promise((resolve) => setTimeout(resolve, 300));
    return;
  }
  await Promise.all(previewFontWeights(family).map((w) => fonts.load(`${w} 10pt "${family}"`).catch(() => undefined)));
  await fonts.ready.catch(() => undefined);
}
