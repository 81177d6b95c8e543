import type { GuideFolder } from '../utils/documentTypes';
import { documentationLibrary } from '../state/documentationLibrary';

/** The user guide's folders; the library never changes. */
export function useGuideLibrary(): { tree: readonly GuideFolder[]; isEmpty: boolean } {
  const { guideTree } = documentationLibrary();
  return { tree: guideTree, isEmpty: guideTree.length === 0 };
}
