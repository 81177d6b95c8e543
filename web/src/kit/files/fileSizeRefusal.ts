import i18next from 'i18next';

const MB = 1024 * 1024;

/**
 * The largest file each kind of file field takes. A file is measured before it is read: a
 * 50 MB picture decoded only to be refused held the page for half a minute.
 */
export const FILE_SIZE_LIMITS = {
  /** An agency's letterhead or footer image. */
  image: 5 * MB,
  /** A price list workbook. */
  spreadsheet: 16 * MB,
  /** A theme or a user configuration, as JSON. */
  settings: 2 * MB,
} as const;

/** Why the file is refused for being over `limit` bytes (both sizes named), else null. */
export function fileSizeRefusal(file: Blob, limit: number): string | null {
  if (file.size <= limit) return null;
  const inMb = (bytes: number) => new Intl.NumberFormat(i18next.language, { maximumFractionDigits: 1 }).format(bytes / MB);
  return i18next.t('controls:file.tooLarge', { size: inMb(file.size), limit: inMb(limit) });
}
