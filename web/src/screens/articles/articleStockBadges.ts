import type { TFunction } from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import { formatMoney } from '../../utils/formatMoney';
import { getNumberFormat } from '../../utils/getNumberFormat';
import * as coreOps from '../../modules/articles/coreOps';

/**
 * The banner badges of an article: its type (the spare-parts family when it has none), then,
 * for a stocked article, its current stock, minimum and value and the stock status the core
 * decides. `unit` is the label of the article's unit, if any.
 */
export function articleStockBadges(article: EntityRecord, unit: string | null, t: TFunction, locale = 'fr-FR'): SheetBadge[] {
  // The type is stored as a line-type code ("P"), shown by its name.
  const type =
    typeof article.Type === 'string' && article.Type !== ''
      ? t(`enums:lineType.${article.Type}`, { defaultValue: article.Type })
      : t('options.families.spareParts');
  const badges: SheetBadge[] = [{ variant: 'secondary', text: type }];
  const summary = coreOps.getArticleStockSummary(article);
  if (summary.status === 'notStocked') return badges;
  const suffix = unit ? ` ${unit}` : '';
  const quantity = (n: number) => `${getNumberFormat(locale, { maximumFractionDigits: 3 }).format(n)}${suffix}`;
  badges.push(
    { variant: 'info', text: `${t('stockSummary.currentStock')} : ${quantity(summary.available)}` },
    { variant: 'info', text: `${t('stockSummary.minimumStock')} : ${quantity(summary.minimum)}` },
    { variant: 'info', text: `${t('stockSummary.stockValue')} : ${formatMoney(summary.value, 'EUR', locale)}` },
    { variant: summary.tone, text: t(`stockSummary.status.${summary.status}`) },
  );
  return badges;
}
