/**
 * A family name fit to write into the print document's style sheet: letters, digits, blanks,
 * hyphens and underscores only, so that no name can end the rule or the style element.
 */
export function printFontFamilyName(family: string): string {
  const clean = family.replace(/[^\p{L}\p{N} _-]/gu, '').trim();
  return clean === '' ? 'Inter' : clean;
}
