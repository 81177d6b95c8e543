import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { ENTITY_LIST_CONFIGS } from '../../modules/lists/config/ENTITY_LIST_CONFIGS';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import type { ListColumn } from '../../modules/lists/utils/ListColumn';
import { tableConfigService } from '../../modules/tables/config/tableConfigService';
import { openRecordSheet } from '../../modules/lists/utils/openRecordSheet';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { idText, store } from './stockShared';
import * as coreOps from '../../modules/stock/coreOps';

/** The purchase columns an order's lines show, in this order, all visible. */
export const ORDER_LINE_COLUMNS = [
  'ArticleId', 'Designation', 'ArticleReferenceFromSupplier', 'Amount', 'Price', 'TotalPrice', 'Delivered', 'RemainingArticles', 'Cleared',
  'Label', 'SiteClientDisplayName', 'ConstructionSiteId', 'AppointmentId',
] as const;

/** The purchase catalogue's columns of an order's lines, every one shown. */
function orderLinesCatalogue(): ListCatalog {
  const all = new Map((tableConfigService.getAllAvailableColumns('purchase') as ListColumn[]).map((c) => [c.key, c]));
  const columns = ORDER_LINE_COLUMNS.flatMap((key) => {
    const column = all.get(key);
    return column ? [key === 'ArticleId' ? { ...column, width: 150 } : column] : [];
  });
  return { entity: 'Purchase', columns: columns as ListColumn[], defaultView: { columns: columns.map((c) => c.key) } };
}

/**
 * The lines of a supplier order: its purchases from the cache, edited in place and saved with
 * the order. A new line takes the order's references (the order's rule makes it); a double
 * click opens the purchase's sheet.
 */
export function SupplierOrderLinesDrawer({ orderId }: { orderId: string }) {
  const { t } = useTranslation('supplierOrderSheet');
  const readOnly = useSheetReadOnly();
  const editLines = useActionAccess('supplierOrder', 'editLines', orderId);
  const source = useMemo(() => ({ type: 'cache' as const, matchesScope: { SupplierOrderId: orderId } }), [orderId]);
  const catalogue = useMemo(orderLinesCatalogue, []);
  const list = useListPage({ entityEndpoint: 'purchase', enableLocalEditing: true, source, customCatalog: catalogue });
  const canAdd = !readOnly && editLines.level === AccessLevel.Modify;
  const addLine = useCallback(() => {
    const order = store('supplierOrder').getById(orderId);
    if (!order) return null;
    const answer = store('supplierOrder').run((endpoint) => coreOps.executeCommandRule(endpoint, order, 'add-order-line', {}));
    return idText(answer?._createdId);
  }, [orderId]);
  const open = useCallback((record: EntityRecord) => openRecordSheet(ENTITY_LIST_CONFIGS.purchase!, record, true), []);
  return (
    <div className="h-full p-2" data-order-lines="">
      <GenericTable
        {...list.tableProps}
        data={list.data}
        columns={list.columns}
        keyExtractor={list.keyExtractor}
        pagination={list.pagination}
        sortState={list.sortProps.sortState}
        onSortChange={list.sortProps.onSortChange}
        availableModes={['cells']}
        compact
        sectionTitle={t('lines.title')}
        onCreateItem={canAdd ? addLine : undefined}
        onMarkForDeletion={readOnly ? undefined : list.markForDeletion}
        onUnmarkForDeletion={readOnly ? undefined : list.unmarkForDeletion}
        isMarkedForDeletion={list.isMarkedForDeletion}
        onRowDoubleClick={open}
      />
    </div>
  );
}
