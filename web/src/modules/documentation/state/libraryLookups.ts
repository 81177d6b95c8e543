// Lookups in the embedded library; an unknown or empty id gives nothing, never an error.
import type { DocNode, UclDoc } from '../utils/documentTypes';
import { USER_GUIDE_ROOT } from '../utils/parseGuideDocument';
import type { PictureResolver } from '../utils/renderMarkdownSections';
import { resolveGuidePicture } from '../utils/resolveGuidePicture';
import { documentationLibrary } from './documentationLibrary';

export function getUclDoc(id: string | null | undefined): UclDoc | undefined {
  return id ? documentationLibrary().uclById.get(id) : undefined;
}

/**
 * The document of a rule by its name: the document of that id, else the first one of
 * the same first three name parts (a rule of a family that has one document).
 */
export function resolveUclDocId(name: string | null | undefined): string | undefined {
  if (!name) return undefined;
  const id = name.replace(/\.md$/i, '');
  const { uclById, uclIdByCode } = documentationLibrary();
  if (uclById.has(id)) return id;
  const parts = id.split('_');
  return parts.length >= 3 ? uclIdByCode.get(parts.slice(0, 3).join('_')) : undefined;
}

export function getGuideDoc(id: string | null | undefined): DocNode | undefined {
  return id ? documentationLibrary().guideById.get(id) : undefined;
}

/** How a guide page's images find their pictures: paths relative to the page's own file. */
export function guidePictureResolver(docId: string): PictureResolver {
  const pagePath = `${USER_GUIDE_ROOT}${docId}.md`;
  return (src) => resolveGuidePicture(documentationLibrary().guidePictures, pagePath, src);
}
