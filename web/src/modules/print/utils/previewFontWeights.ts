import { previewFontEntry } from './previewFontEntry';

/** The weights embedded for a family (Inter's for a family the registry does not hold). */
export function previewFontWeights(family: string): number[] {
  return previewFontEntry(family).weights.map((w) => w.weight);
}
