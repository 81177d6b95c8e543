import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { interfaceLocale } from '../fields/interfaceLocale';
import { formatMoney } from '../../utils/formatMoney';
import type { CardDragProps } from './CardDragProps';
import { CardIcon } from './CardIconImages';
import { favoriteTitle } from './favoriteTitle';
import { GenericCard } from './GenericCard';
import { LINE_TYPE_STYLES } from './LINE_TYPE_STYLES';

export interface ArticleCardProps extends CardDragProps {
  article: EntityRecord;
  onAdd?: (article: EntityRecord) => void;
  onDoubleClick?: (article: EntityRecord) => void;
  isFavorite?: boolean;
  onToggleFavorite?: (article: EntityRecord) => void;
}

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const text = (v: unknown) => (v === null || v === undefined ? '' : String(v));

/** An article that can be added to a document, in its type's colour. */
export function ArticleCard({ article, isDraggable = false, onAdd, onDoubleClick, isFavorite = false, onToggleFavorite, ...frame }: ArticleCardProps) {
  const { t } = useTranslation();
  const family = useStoreItem(getStoreByName('articleFamily'), idOf(article.ArticleFamilyId));
  const unit = useStoreItem(getStoreByName('unity'), idOf(article.UnityId));
  const type = LINE_TYPE_STYLES[text(article.Type).toUpperCase()];
  const price = typeof article.SaleUnitPrice === 'number' ? article.SaleUnitPrice : Number(article.SaleUnitPrice ?? 0) || 0;
  return (
    <GenericCard
      {...frame}
      isDraggable={isDraggable}
      accentClassName={type?.cardClass}
      onAdd={onAdd ? () => onAdd(article) : undefined}
      onDoubleClick={onDoubleClick ? () => onDoubleClick(article) : undefined}
      addButtonTitle={t('controls:cards.addToQuotation')}
      hasFavoriteButton={onToggleFavorite !== undefined}
      isFavorite={isFavorite}
      onToggleFavorite={onToggleFavorite ? () => onToggleFavorite(article) : undefined}
      favoriteButtonTitle={favoriteTitle(isFavorite)}
      data-article-id={text(article.Id)}
    >
      <div className="flex items-baseline justify-between gap-2">
        <span className="font-semibold truncate" data-card-title>
          {text(article.Label)}
        </span>
        <span className="text-sm whitespace-nowrap" data-card-price>
          {formatMoney(price, 'EUR', interfaceLocale())}
        </span>
      </div>
      <div className="text-xs opacity-70">{t('controls:cards.articleReference', { reference: text(article.Reference) })}</div>
      {text(article.AdditionalInformation) !== '' && <div className="text-xs line-clamp-2">{text(article.AdditionalInformation)}</div>}
      <div className="flex items-center gap-2 mt-1 text-xs">
        {type && (
          <span title={t(type.labelKey)} data-card-type={text(article.Type).toUpperCase()}>
            <CardIcon name={`type-${text(article.Type).toUpperCase()}`} className="size-3.5" inline={type.icon} />
          </span>
        )}
        <span className="badge badge-outline badge-sm truncate" data-card-family>
          {text(family?.Label) || 'N/A'}
        </span>
        <span className="ml-auto" data-card-unit>
          {text(unit?.Label) || 'U'}
        </span>
      </div>
    </GenericCard>
  );
}
