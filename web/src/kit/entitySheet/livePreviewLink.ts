// The live preview's two operations the sheets use, installed by the live preview module when
// it is loaded. Until then no entity has a single-document template, so the preview button
// of a sheet stays disabled.
export interface LivePreviewLink {
  /** The single-document templates of an entity (an empty list when it has none). */
  getEntityTemplates: (endpoint: string) => readonly unknown[];
  /**
   * Shows that record in the live preview tab, titled after `what` (the record's title) in the
   * interface language, and again in each language the interface changes to.
   */
  openEntityLivePreview: (endpoint: string, id: string, what: string) => void;
}

const NONE: LivePreviewLink = { getEntityTemplates: () => [], openEntityLivePreview: () => undefined };
let link: LivePreviewLink = NONE;

export function installLivePreviewLink(next: LivePreviewLink | null): void {
  link = next ?? NONE;
}

export function livePreviewLink(): LivePreviewLink {
  return link;
}
