import { Car, Layers, Tags, Truck, Warehouse, Wrench } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { ArticleSubTable } from './ArticleSubTable';

export interface ArticleTableProps {
  articleId: string;
  isReadOnly?: boolean;
  /** Fields of a new row, over the article. */
  initialValues?: Record<string, unknown>;
}

const icon = (Icon: typeof Car) => <Icon className="size-4" aria-hidden />;
const COMPONENT_SORT = { field: 'Order', direction: 'ASC' } as const;

/** The components of a composite article (type "O"), in the order of `Order`. */
export function ComponentsSection({ articleId, isReadOnly, initialValues }: ArticleTableProps) {
  const { t } = useTranslation('articleSheet');
  const article = useStoreItem(getStoreByName('article'), articleId);
  if (article?.Type !== 'O') return null;
  return (
    <ArticleSubTable
      entity="componentArticle"
      scopeField="MainArticleId"
      articleId={articleId}
      isReadOnly={isReadOnly}
      initialValues={initialValues}
      canCreate
      canDelete
      initialSort={COMPONENT_SORT}
      withoutInsertions
      title={t('sections.components')}
      icon={icon(Layers)}
    />
  );
}

export function OtherSuppliersSection({ articleId, isReadOnly, initialValues }: ArticleTableProps) {
  const { t } = useTranslation('articleSheet');
  return (
    <ArticleSubTable
      entity="supplierArticle"
      scopeField="ArticleId"
      articleId={articleId}
      isReadOnly={isReadOnly}
      initialValues={initialValues}
      canCreate
      canDelete
      title={t('sections.otherSuppliers')}
      icon={icon(Truck)}
    />
  );
}

export function OtherTariffsSection({ articleId, isReadOnly, initialValues }: ArticleTableProps) {
  const { t } = useTranslation('articleSheet');
  return (
    <ArticleSubTable
      entity="articleTariff"
      scopeField="ArticleId"
      articleId={articleId}
      isReadOnly={isReadOnly}
      initialValues={initialValues}
      canCreate
      canDelete
      title={t('sections.otherTariffs')}
      icon={icon(Tags)}
    />
  );
}

/** The article's stock in each depot: rows come from the stock, never made or removed here. */
export function DepotStockTable({ articleId, isReadOnly }: ArticleTableProps) {
  const { t } = useTranslation('articleSheet');
  return (
    <ArticleSubTable
      entity="articleDepot"
      scopeField="ArticleId"
      articleId={articleId}
      isReadOnly={isReadOnly}
      canCreate={false}
      canDelete={false}
      title={t('tables.depots.title')}
      icon={icon(Warehouse)}
    />
  );
}

export function VehicleStockTable({ articleId, isReadOnly }: ArticleTableProps) {
  const { t } = useTranslation('articleSheet');
  return (
    <ArticleSubTable
      entity="vehicleStock"
      scopeField="ArticleId"
      articleId={articleId}
      isReadOnly={isReadOnly}
      canCreate={false}
      canDelete={false}
      title={t('tables.vehicles.title')}
      icon={icon(Car)}
    />
  );
}

/** The brands and device types the article fits; a type is taken only when it is of the row's brand. */
export function ArticleDevicesView({ articleId, isReadOnly, initialValues }: ArticleTableProps) {
  const { t } = useTranslation('articleSheet');
  return (
    <ArticleSubTable
      entity="devicePiece"
      scopeField="ArticleId"
      articleId={articleId}
      isReadOnly={isReadOnly}
      initialValues={initialValues}
      canCreate
      canDelete
      title={t('sections.devicePieces')}
      icon={icon(Wrench)}
    />
  );
}
