import { Loader2, Search, SearchX, X } from 'lucide-react';
import { type ComponentType, memo, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { ArticleCard } from '../../kit/cards/ArticleCard';
import { CardIconImages } from '../../kit/cards/CardIconImages';
import type { CardDragProps } from '../../kit/cards/CardDragProps';
import { CommentCard } from '../../kit/cards/CommentCard';
import { DraggableSidebarCard } from '../../kit/drag/DraggableSidebarCard';
import { useGenericSearch } from '../../kit/hooks/useGenericSearch';
import { preloadCompositeComponents } from '../../kit/search/preloadCompositeComponents';
import { openSheet } from '../tabs/hooks/useTabNavigation';
import { useInfiniteScrollSentinel } from './useInfiniteScrollSentinel';
import { type FavoriteKey, useUserConfigValue } from './useUserConfigValue';

interface LibraryKind {
  endpoint: 'article' | 'comment';
  favorites: FavoriteKey;
  fields: readonly string[];
  relations?: string[];
  dragType: 'article' | 'comment';
  texts: { placeholder: string; notFound: string; empty: string };
}

const ARTICLES: LibraryKind = {
  endpoint: 'article',
  favorites: 'favoriteArticles',
  fields: ['Reference', 'Label'],
  relations: ['articleFamily', 'unity'],
  dragType: 'article',
  texts: { placeholder: 'lineLibrary.searchArticles', notFound: 'lineLibrary.noArticleFound', empty: 'lineLibrary.emptyArticles' },
};
const COMMENTS: LibraryKind = {
  endpoint: 'comment',
  favorites: 'favoriteComments',
  fields: ['Label', 'Text'],
  dragType: 'comment',
  texts: { placeholder: 'lineLibrary.searchComments', notFound: 'lineLibrary.noCommentFound', empty: 'lineLibrary.emptyComments' },
};
const SKELETONS = [0, 1, 2, 3, 4, 5];
const NO_CONDITIONS: readonly unknown[] = [];

type CardProps = { onAdd?: (r: EntityRecord) => void; onDoubleClick?: (r: EntityRecord) => void; isFavorite: boolean; onToggleFavorite: (r: EntityRecord) => void };
type RenderCard = (record: EntityRecord, props: CardProps) => { Card: ComponentType<never>; props: Record<string, unknown> };

/**
 * One card of the library, drawn again only when its record, its favourite mark or the add
 * action change: a line added from a card renders the drawer and the library again, and every
 * card with its icons was drawn anew for it.
 */
const LibraryCard = memo(function LibraryCard({
  record,
  kind,
  onAdd,
  isFavorite,
  toggleFavorite,
  renderCard,
}: {
  record: EntityRecord;
  kind: LibraryKind;
  onAdd?: (record: EntityRecord) => void;
  isFavorite: boolean;
  toggleFavorite: (id: string) => void;
  renderCard: RenderCard;
}) {
  const id = String(record.Id);
  const { Card, props } = renderCard(record, {
    onAdd,
    onDoubleClick: () => void openSheet(kind.endpoint, id),
    isFavorite,
    onToggleFavorite: () => toggleFavorite(id),
  });
  return (
    <div data-library-card={id}>
      <DraggableSidebarCard
        item={record}
        CardComponent={Card as ComponentType<CardDragProps>}
        cardProps={{ ...props, hasAddButton: onAdd !== undefined, hasFavoriteButton: true } as CardDragProps}
        dragData={{ type: kind.dragType }}
      />
    </div>
  );
});

function Library({
  kind,
  onAdd,
  queryConditions = NO_CONDITIONS,
  renderCard,
}: {
  kind: LibraryKind;
  onAdd?: (record: EntityRecord) => void;
  queryConditions?: readonly unknown[];
  renderCard: RenderCard;
}) {
  const { t } = useTranslation('sidebar');
  const favorites = useUserConfigValue(kind.favorites);
  // The favourites pinned first are those of the moment the tab is shown.
  const [pinned] = useState(() => favorites.orderedIds);
  const search = useGenericSearch(getStoreByName(kind.endpoint), {
    searchFieldNames: kind.fields,
    relations: kind.relations,
    additionalConditions: queryConditions,
    pinnedIds: pinned,
    pinnedIdField: 'Id',
  });
  const busy = search.isSearching || search.isSearchPending;
  const sentinel = useInfiniteScrollSentinel(search.loadMore, search.hasMore && !busy && !search.isLoadingMore, search.items.length);
  const composites = useMemo(() => search.items.filter((a) => a.Type === 'O').map((a) => String(a.Id)), [search.items]);
  useEffect(() => {
    if (kind.endpoint === 'article' && composites.length > 0) void preloadCompositeComponents(composites);
  }, [composites, kind.endpoint]);
  return (
    <div className="flex min-h-0 flex-col gap-2" data-library={kind.endpoint}>
      <label className="input input-bordered input-sm flex items-center gap-2">
        <Search size={14} className="opacity-60" />
        <input
          type="text"
          className="grow"
          placeholder={t(kind.texts.placeholder)}
          value={search.searchQuery}
          onChange={(e) => search.setSearchQuery(e.target.value)}
          data-library-search
        />
        {search.searchQuery !== '' && (
          <button type="button" className="btn btn-ghost btn-xs" title={t('lineLibrary.clear')} aria-label={t('lineLibrary.clear')} onClick={search.clearSearch} data-library-clear>
            <X size={12} />
          </button>
        )}
      </label>
      {busy && search.items.length === 0 ? (
        SKELETONS.map((i) => <div key={i} className="skeleton h-16 w-full" data-library-skeleton />)
      ) : search.items.length === 0 ? (
        <div className="flex flex-col items-center gap-2 p-4 text-sm text-base-content/60" data-library-empty>
          <SearchX size={24} />
          {t(search.searchQuery !== '' ? kind.texts.notFound : kind.texts.empty)}
        </div>
      ) : (
        <CardIconImages>
          {search.items.map((record) => (
            <LibraryCard
              key={String(record.Id)}
              record={record}
              kind={kind}
              onAdd={onAdd}
              isFavorite={favorites.isFavorite(String(record.Id))}
              toggleFavorite={favorites.toggleFavorite}
              renderCard={renderCard}
            />
          ))}
          <div ref={sentinel} data-library-sentinel />
          {search.isLoadingMore && <Loader2 size={16} className="mx-auto animate-spin" />}
        </CardIconImages>
      )}
    </div>
  );
}

const renderArticleCard: RenderCard = (article, props) => ({ Card: ArticleCard as ComponentType<never>, props: { article, ...props } });
const renderCommentCard: RenderCard = (comment, props) => ({ Card: CommentCard as ComponentType<never>, props: { comment, ...props } });

/** The article library: search by reference or label, favourites first, cards to add or drag into the lines. */
export function ArticleLibraryTab({ onAddArticle }: { onAddArticle?: (article: EntityRecord) => void }) {
  return <Library kind={ARTICLES} onAdd={onAddArticle} renderCard={renderArticleCard} />;
}

/** The comment templates allowed here (the caller's conditions), favourites first. */
export function CommentLibraryTab({ onAddComment, queryConditions }: { onAddComment?: (comment: EntityRecord) => void; queryConditions?: readonly unknown[] }) {
  return (
    <Library kind={COMMENTS} onAdd={onAddComment} queryConditions={queryConditions} renderCard={renderCommentCard} />
  );
}
