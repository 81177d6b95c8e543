import { Copy, History, Info, Package, Wrench } from 'lucide-react';
import { useCallback, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { FormProvider } from '../../kit/form/FormProvider';
import { ArticleHistoryView } from './ArticleHistoryView';
import { ArticleMainSection } from './ArticleMainSection';
import { ArticleDevicesView, ComponentsSection, OtherSuppliersSection, OtherTariffsSection } from './ArticleTables';
import { articleStockBadges } from './articleStockBadges';
import { duplicateArticle } from './duplicateArticle';
import { loadArticleStock } from './loadArticleStock';
import { StockInventorySection } from './StockInventorySection';
import { TariffsSection } from './TariffsSection';

// Loaded with the article; its depot and vehicle stock come each time the stock tab is shown.
const RELATIONS = ['supplierArticle', 'articleTariff', 'componentArticle', 'devicePiece', 'rateAccount'] as const;

export interface ArticleSheetProps {
  entityId: string;
  /** Called after each save with the article as saved. */
  onSaved?: (article: EntityRecord) => void;
}

/**
 * The sheet of one article: its banner with the type and stock badges and "Dupliquer", and
 * the tabs of the article, its stock, the devices it fits and its history.
 */
export function ArticleSheet({ entityId, onSaved }: ArticleSheetProps) {
  const { t } = useTranslation('articleSheet');
  const articles = getStoreByName('article')!;
  const sheet = useSheet({
    endpoint: 'article',
    id: entityId,
    relations: RELATIONS,
    onSaved: (before) => onSaved?.(articles.getById(entityId) ?? before),
  });
  const article = sheet.item;
  const unit = useStoreItem(getStoreByName('unity'), typeof article.UnityId === 'string' ? article.UnityId : null);
  const unitLabel = typeof unit?.Label === 'string' && unit.Label !== '' ? unit.Label : null;
  const hasId = typeof article.Id === 'string' && article.Id !== '';
  const badges = useMemo(() => articleStockBadges(article, unitLabel, t), [article, unitLabel, t]);

  // "Retour" of the history goes back to the tab it was opened from.
  const beforeHistory = useRef('fiche');
  const onTabChange = useCallback(
    (tab: string) => {
      if (tab !== 'history') beforeHistory.current = tab;
      if (tab === 'stock') void loadArticleStock(entityId);
    },
    [entityId],
  );

  const tabs = useMemo<SheetTabDef[]>(() => {
    const all: SheetTabDef[] = [
      {
        id: 'fiche',
        label: t('actions.fiche'),
        icon: Info,
        render: () => (
          <FormProvider storeName="article" itemId={entityId}>
            <div className="flex flex-col gap-6">
              <ArticleMainSection />
              <TariffsSection articleId={entityId} />
              <ComponentsSection articleId={entityId} />
              <OtherSuppliersSection articleId={entityId} />
              <OtherTariffsSection articleId={entityId} />
            </div>
          </FormProvider>
        ),
      },
      {
        id: 'stock',
        label: t('actions.stock'),
        icon: Package,
        // Its depot and vehicle stock is reloaded on each showing.
        render: () => (
          <FormProvider storeName="article" itemId={entityId}>
            <StockInventorySection articleId={entityId} />
          </FormProvider>
        ),
      },
    ];
    if (hasId)
      all.push(
        { id: 'devices', label: t('actions.devices'), icon: Wrench, keepMounted: true, render: () => <ArticleDevicesView articleId={entityId} /> },
        {
          id: 'history',
          label: t('actions.history'),
          icon: History,
          keepMounted: true,
          render: ({ selectTab }) => <ArticleHistoryView articleId={entityId} onBack={() => selectTab(beforeHistory.current)} />,
        },
      );
    return all;
  }, [entityId, hasId, t]);

  const customActions = useMemo(
    () =>
      hasId
        ? [
            {
              id: 'duplicate',
              icon: Copy,
              title: t('actions.duplicate'),
              onClick: () => {
                const cached = articles.getById(entityId);
                if (cached) void duplicateArticle(cached);
              },
            },
          ]
        : [],
    [articles, entityId, hasId, t],
  );

  return (
    <EntitySheet
      endpoint="article"
      entityId={entityId}
      entityType={t('title.entityType')}
      title={typeof article.Label === 'string' && article.Label !== '' ? article.Label : t('title.newArticle')}
      subtitle={typeof article.Reference === 'string' && article.Reference !== '' ? article.Reference : t('misc.new')}
      badges={badges}
      standardActions={['preview', 'save', 'revert', 'delete']}
      customActions={customActions}
      tabs={tabs}
      defaultTab="fiche"
      onTabChange={onTabChange}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
