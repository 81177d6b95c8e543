import type { UclTypeNode } from '../utils/documentTypes';
import { documentationLibrary } from '../state/documentationLibrary';

/** The rule documents and development documents as a tree; the library never changes. */
export function useUclLibrary(): { tree: readonly UclTypeNode[]; isEmpty: boolean } {
  const { uclTree, uclDocs } = documentationLibrary();
  return { tree: uclTree, isEmpty: uclDocs.length === 0 };
}
