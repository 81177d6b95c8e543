interface Props {
  html: string;
  isEmpty: boolean;
  emptyLabel: string;
}

/** The document itself, or the viewer's empty text. The HTML is already sanitised. */
export function MarkdownSurface({ html, isEmpty, emptyLabel }: Props) {
  if (isEmpty || html === '')
    return (
      <div className="flex h-full items-center justify-center p-8 text-center italic text-base-content/60" data-testid="doc-empty">
        {emptyLabel}
      </div>
    );
  return (
    <div className="markdown-surface">
      <article className="patch-note-prose" dangerouslySetInnerHTML={{ __html: html }} />
    </div>
  );
}
