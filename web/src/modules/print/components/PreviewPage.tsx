import { Fragment, memo } from 'react';
import type { ReactNode } from 'react';
import type { PageEntry } from '../utils/PreviewItem';

export interface PreviewPageProps {
  entries: PageEntry[];
  index: number;
  count: number;
  footer?: ReactNode;
  /** A placeholder: the page's box and number only, for a page far from the viewport. */
  virtual?: boolean;
}

function entryNode(entry: PageEntry): ReactNode {
  if (entry.kind === 'atomic') return entry.node;
  const rows = entry.rows.map((r) => <Fragment key={r.id}>{r.node}</Fragment>);
  return entry.wrap ? (
    entry.wrap(entry.header, rows)
  ) : (
    <>
      {entry.header}
      {rows}
    </>
  );
}

/**
 * One A4 page: its number, its entries and the page footer at its foot; drawn again only when
 * they change. A placeholder keeps the same box, so a page that becomes real or goes back to a
 * placeholder changes only what is inside it.
 */
export const PreviewPage = memo(function PreviewPage({ entries, index, count, footer, virtual = false }: PreviewPageProps) {
  const number = <div className="page-number">{`Page ${index + 1}/${count}`}</div>;
  if (virtual)
    return (
      <div className="preview-page preview-page-virtual" aria-hidden="true">
        {number}
      </div>
    );
  return (
    <div className="preview-page" data-page-index={index}>
      {number}
      {entries.map((entry) => (
        <Fragment key={entry.id}>{entryNode(entry)}</Fragment>
      ))}
      {footer ? <div className="page-footer">{footer}</div> : null}
    </div>
  );
});
