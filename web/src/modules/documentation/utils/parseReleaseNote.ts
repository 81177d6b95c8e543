import { documentName, type ReleaseNote } from './documentTypes';

/** "Vorlane2 v2026.10.1" names a note's version in its text. */
export const RELEASE_VERSION_PATTERN = /Vorlane2\s+v?(\d+(?:\.\d+)*)/i;
/** The sentence that closes a note: "Période couverte : 2026-03-19 → 2026-03-27". */
export const RELEASE_PERIOD_PATTERN = /Période couverte\s*:\s*(\d{4}-\d{2}-\d{2})\s*→\s*(\d{4}-\d{2}-\d{2})/;

/**
 * A note's version is its file name when that starts with a digit, else the version its
 * text names, else the file name.
 */
export function parseReleaseNote(path: string, raw: string): ReleaseNote {
  const name = documentName(path);
  const version = /^\d/.test(name) ? name : (RELEASE_VERSION_PATTERN.exec(raw)?.[1] ?? name);
  const period = RELEASE_PERIOD_PATTERN.exec(raw);
  return period ? { version, raw, period: { start: period[1]!, end: period[2]! } } : { version, raw };
}

/** Newest first: the dotted parts compare as numbers, a missing part counting as 0. */
export function compareVersionsDesc(a: string, b: string): number {
  const left = a.split('.');
  const right = b.split('.');
  for (let i = 0; i < Math.max(left.length, right.length); i += 1) {
    const difference = (Number(right[i] ?? 0) || 0) - (Number(left[i] ?? 0) || 0);
    if (difference !== 0) return difference;
  }
  return 0;
}
