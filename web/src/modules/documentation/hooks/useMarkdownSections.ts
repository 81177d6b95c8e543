import { useMemo } from 'react';
import { type MarkdownSections, type PictureResolver, renderMarkdownSections } from '../utils/renderMarkdownSections';

const NOTHING: MarkdownSections = { html: '', toc: [] };

/**
 * The shown document's sections, converted again only when the document changes.
 * `resolvePicture` must stay the same function for as long as the document does.
 */
export function useMarkdownSections(raw: string | undefined, resolvePicture?: PictureResolver): MarkdownSections {
  return useMemo(() => (raw === undefined ? NOTHING : renderMarkdownSections(raw, resolvePicture)), [raw, resolvePicture]);
}
