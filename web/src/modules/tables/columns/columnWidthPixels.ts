import { DEFAULT_COLUMN_WIDTH } from './DEFAULT_COLUMN_WIDTH';

/**
 * The width a column is laid out with: the width the user gave it, else its own, else 128.
 * "150px" and 150 are both 150; a width that does not read as a number counts 128.
 */
export function columnWidthPixels(userWidth: string | number | null | undefined, width: string | number | null | undefined): number {
  const chosen = userWidth !== undefined && userWidth !== null && userWidth !== '' ? userWidth : width;
  if (chosen === undefined || chosen === null || chosen === '') return DEFAULT_COLUMN_WIDTH;
  const n = typeof chosen === 'number' ? chosen : Number.parseFloat(chosen);
  return Number.isNaN(n) ? DEFAULT_COLUMN_WIDTH : n;
}
