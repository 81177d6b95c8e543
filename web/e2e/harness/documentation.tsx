// The whole page, signed in against the devserver, over the documents the address chooses;
// the tests open the viewers through `window.screens` and `window.documentation`.
import './documentationLibraryChoice';
import './screens';
import { resolveUclDocId } from '../../src/modules/documentation/state/libraryLookups';
import { useUclViewerStore } from '../../src/modules/documentation/state/useUclViewerStore';
import { openUclViewer } from '../../src/modules/documentation/utils/openUclViewer';

const documentation = {
  openUclViewer,
  resolveUclDocId,
  selectedDocId: () => useUclViewerStore.getState().selectedDocId,
  /** Selects a document as a rule link does, without opening the viewer here. */
  select: (id: string | null) => useUclViewerStore.getState().setSelectedDocId(id),
};

declare global {
  interface Window {
    documentation: typeof documentation;
  }
}

window.documentation = documentation;
