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

/**
 * One of the article's tables, its rows scoped by `ArticleId`. Editable rows are made and
 * removed here, over the fields given for a new row; the others come from elsewhere.
 */
function articleTable(entity: string, titleKey: string, Icon: typeof Car, editable: boolean) {
  return function ArticleTable({ articleId, isReadOnly, initialValues }: ArticleTableProps) {
    const { t } = useTranslation('articleSheet');
    return (
      <ArticleSubTable
        entity={entity}
        scopeField="ArticleId"
        articleId={articleId}
        isReadOnly={isReadOnly}
        initialValues={editable ? initialValues : undefined}
        canCreate={editable}
        canDelete={editable}
        title={t(titleKey)}
        icon={icon(Icon)}
      />
    );
  };
}

export const OtherSuppliersSection = articleTable('supplierArticle', 'sections.otherSuppliers', Truck, true);
export const OtherTariffsSection = articleTable('articleTariff', 'sections.otherTariffs', Tags, true);
/** The article's stock in each depot: rows come from the stock, never made or removed here. */
export const DepotStockTable = articleTable('articleDepot', 'tables.depots.title', Warehouse, false);
export const VehicleStockTable = articleTable('vehicleStock', 'tables.vehicles.title', Car, false);
/** The brands and device types the article fits; a type is taken only when it is of the row's brand. */
export const ArticleDevicesView = articleTable('devicePiece', 'sections.devicePieces', Wrench, true);
