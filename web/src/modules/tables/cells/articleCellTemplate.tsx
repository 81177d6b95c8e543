import { memo } from 'react';
import type { CellTemplate } from './CellTemplate';
import { EntityLabelLoading } from './EntityLabelLoading';
import { EntityLabelUnavailable } from './EntityLabelUnavailable';
import { useEntityResolution } from '../../../data/hooks/useEntityResolution';

/** A line's article: its reference as a badge, its label when it has none, "—" for none. */
export const ArticleRefBadge = memo(function ArticleRefBadge({ articleId }: { articleId: string | null }) {
  const article = useEntityResolution('article', articleId);
  if (article.status === 'empty') return <>—</>;
  if (article.status === 'loading') return <EntityLabelLoading />;
  if (article.status === 'unavailable') return <EntityLabelUnavailable id={article.id} />;
  const reference = article.record.Reference;
  const text = typeof reference === 'string' && reference !== '' ? reference : String(article.record.Label ?? '');
  return <span className="badge badge-primary badge-sm font-mono">{text}</span>;
});

/** A line's article by its reference (its label when it has none). */
export const articleCellTemplate: CellTemplate = (value) => (
  <ArticleRefBadge articleId={typeof value === 'string' && value !== '' ? value : null} />
);
