import { useEffect, useRef } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { notify } from '../../../kit/dialogs/notify';
import * as coreOps from '../../../core/ops.generated';

/**
 * Warns once when the article of the same line changes to another known, obsolete article;
 * opening a line, switching lines, clearing the article or one not yet loaded says nothing.
 * `lineArticleId` is the line's own ArticleId: an article record that only comes into the
 * cache later (a reload of the article store) is not a change of the line's article.
 */
export function useObsoleteArticleWarning(
  lineId: string | null | undefined,
  article: EntityRecord | null,
  message: string,
  lineArticleId?: string | null,
): void {
  const last = useRef<{ lineId: string | null; articleId: string | null } | null>(null);
  const articleId = lineArticleId !== undefined ? lineArticleId || null : typeof article?.Id === 'string' ? article.Id : null;
  useEffect(() => {
    const before = last.current;
    const line = lineId ?? null;
    last.current = { lineId: line, articleId };
    if (!before || before.lineId !== line || articleId === null || before.articleId === articleId) return;
    if (article && article.Id === articleId && coreOps.isArticleObsolete(article)) notify.warning(message);
    // Only a change of the line's article counts, not a new copy of the same article.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [lineId, articleId]);
}
