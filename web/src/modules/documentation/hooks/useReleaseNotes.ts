import type { ReleaseNote } from '../utils/documentTypes';
import { documentationLibrary } from '../state/documentationLibrary';

/** The release notes, newest first; the library never changes. */
export function useReleaseNotes(): { notes: readonly ReleaseNote[]; isEmpty: boolean } {
  const { releaseNotes } = documentationLibrary();
  return { notes: releaseNotes, isEmpty: releaseNotes.length === 0 };
}
