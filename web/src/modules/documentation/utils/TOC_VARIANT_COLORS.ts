import type { SectionVariant } from './parseSectionHeading';

/** The dot of each section kind in a table of contents; a renaming has the neutral grey. */
export const TOC_VARIANT_COLORS: Readonly<Partial<Record<SectionVariant, string>>> & { neutral: string } = {
  new: '#16a34a',
  improve: '#2563eb',
  fix: '#d97706',
  rework: '#7c3aed',
  neutral: '#9aa0a6',
};
