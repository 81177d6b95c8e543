import type { EntityRecord } from '../../../core/coreTypes';
import { formatDateShortYear } from '../../../kit/dates/formatDateShortYear';
import { localDateOf } from '../../../kit/dates/localDateOf';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import * as coreOps from '../../../core/ops.generated';

export interface ArticlePriceDateInfoProps {
  article: EntityRecord | null;
  purchasePriceDate: string | null;
  isStale: boolean;
}

const shortDate = (iso: string | null) => (iso ? formatDateShortYear(localDateOf(iso.slice(0, 10))) || '—' : '—');

/** The article's purchase-price date and obsolescence date, each in red when it calls for attention. */
export function ArticlePriceDateInfo({ article, purchasePriceDate, isStale }: ArticlePriceDateInfoProps) {
  const labelOf = useFieldLabeler('article');
  const obsolescence = typeof article?.ObsolescenceDate === 'string' && article.ObsolescenceDate !== '' ? article.ObsolescenceDate.slice(0, 10) : null;
  const obsolete = article ? coreOps.isArticleObsolete(article) : false;
  return (
    <span className="flex items-center gap-3 text-xs" data-price-date-info>
      <span>
        <span className="text-base-content/60">{labelOf('PurchasePriceDate')}</span>{' '}
        <span className={isStale ? 'font-bold text-error' : ''} data-purchase-price-date>
          {shortDate(purchasePriceDate)}
        </span>
      </span>
      <span>
        <span className="text-base-content/60">{labelOf('ObsolescenceDate')}</span>{' '}
        <span className={obsolete ? 'font-bold text-error' : ''} data-obsolescence-date>
          {shortDate(obsolescence)}
        </span>
      </span>
    </span>
  );
}
