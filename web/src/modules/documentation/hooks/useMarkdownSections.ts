import { useMemo } from 'react';
import { type MarkdownSections, renderMarkdownSections } from '../utils/renderMarkdownSections';

const NOTHING: MarkdownSections = { html: '', toc: [] };

/** The shown document's sections, converted again only when the document changes. */
export function useMarkdownSections(raw: string | undefined): MarkdownSections {
  return useMemo(() => (raw === undefined ? NOTHING : renderMarkdownSections(raw)), [raw]);
}
