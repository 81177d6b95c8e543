import { foldSearchText } from './foldSearchText';
import { documentName, type DocNode } from './documentTypes';

export const USER_GUIDE_ROOT = '/dev-docs/6 - Manuel Utilisateur/';
/** The folders of the guide's first edition, kept for reference. */
export const OBSOLETE_GUIDE_FOLDERS: readonly string[] = ['61', '62', '63'];

const NUMBERED_FOLDER = /^(\d+)\s*[-–]\s*(.+)$/;

/** "64 - Comprendre Vorlane2" gives the prefix 64 and its label; another name is all label. */
export function splitGuideFolder(folder: string): { prefix: string; label: string } {
  const match = NUMBERED_FOLDER.exec(folder);
  return match ? { prefix: match[1]!, label: match[2]!.trim() } : { prefix: '', label: folder };
}

/** The text of the first level-1 heading ("# Title"; "## Title" does not count), if any. */
export function firstHeadingTitle(raw: string): string | undefined {
  const title = /^#[ \t]+(.*)$/m.exec(raw)?.[1]?.trim();
  return title === '' ? undefined : title;
}

/** "03-l-echeancier" reads "l echeancier": the leading number goes, hyphens become spaces. */
export function titleFromFileName(fileName: string): string {
  return fileName.replace(/^\d+[-_ ]*/, '').replace(/[-_]/g, ' ').trim();
}

/** A page of the user guide, or nothing for a file outside a folder of the guide's root. */
export function parseGuideDocument(path: string, raw: string): DocNode | null {
  if (!path.startsWith(USER_GUIDE_ROOT)) return null;
  const rel = path.slice(USER_GUIDE_ROOT.length);
  const segments = rel.split('/');
  if (segments.length < 2) return null;
  const fileName = documentName(rel);
  const title = firstHeadingTitle(raw) ?? titleFromFileName(fileName);
  return {
    id: rel.replace(/\.md$/i, ''),
    title,
    fileName,
    obsolete: OBSOLETE_GUIDE_FOLDERS.includes(splitGuideFolder(segments[0]!).prefix),
    search: foldSearchText(title),
    raw,
  };
}
