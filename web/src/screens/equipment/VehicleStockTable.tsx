import { Copy, PackageOpen } from 'lucide-react';
import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { FormSection } from '../../kit/sheet/FormSection';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import type { ColumnDefinition } from '../../modules/tables/columns/ColumnDefinition';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import type { TableMode } from '../../modules/tables/selection/TableMode';
import { chooseSourceVehicle } from './VehicleStockCopyDialog';
import { copyVehicleStock } from './copyVehicleStock';

const column = (key: string, type: ColumnDefinition['type'], width: number, more: Partial<ColumnDefinition> = {}): ColumnDefinition => ({
  key,
  type,
  excluded: false,
  editable: true,
  width,
  align: type === 'number' ? 'right' : 'left',
  sortable: true,
  ...more,
});

/** The article, the minimum to carry and what is on board (kept by the stock movements, never typed). */
const VEHICLE_STOCK_CATALOG: ListCatalog = (() => {
  const columns = [
    column('ArticleId', 'text', 320, { relation: { targetStore: 'article' } }),
    column('Minimum', 'number', 110),
    column('Available', 'number', 110, { editable: false }),
  ];
  return { entity: 'vehicleStock', columns, defaultView: { columns: columns.map((c) => c.key) } };
})();

const CELLS_ONLY: readonly TableMode[] = ['cells'];

/**
 * The stock a vehicle carries, one row an article, edited in its cells and saved with the
 * vehicle (its rows from the cache, without paging); another vehicle's stock can be copied in.
 */
export function VehicleStockTable({ vehicleId }: { vehicleId: string }) {
  const { t } = useTranslation('vehicleSheet');
  const readOnly = useSheetReadOnly();
  const source = useMemo(() => ({ type: 'cache' as const, disablePagination: true, matchesScope: { VehicleId: vehicleId } }), [vehicleId]);
  const list = useListPage({ entityEndpoint: 'vehicleStock', enableLocalEditing: true, source, customCatalog: VEHICLE_STOCK_CATALOG });
  const { handleCreateItem } = list;
  const onCreateItem = useCallback(
    (values: Record<string, unknown>) => handleCreateItem?.({ ...values, VehicleId: vehicleId }) ?? null,
    [handleCreateItem, vehicleId],
  );
  const columns = useMemo(() => (readOnly ? list.columns.map((c) => ({ ...c, editable: false })) : list.columns), [readOnly, list.columns]);
  const extraActions = useMemo<TableExtraAction[]>(
    () => [
      {
        id: 'duplicate-vehicle-stock',
        icon: <Copy className="size-4" aria-hidden />,
        tooltip: t('stock.duplicate'),
        disabled: readOnly || !vehicleId,
        onClick: () =>
          void chooseSourceVehicle(vehicleId).then((sourceVehicle) => {
            if (sourceVehicle) void copyVehicleStock(vehicleId, sourceVehicle);
          }),
      },
    ],
    [t, readOnly, vehicleId],
  );
  return (
    <FormSection title={t('sections.stock')} icon={<PackageOpen className="size-4" aria-hidden />} variant="accent">
      <div data-vehicle-stock>
        <GenericTable
          {...listTableProps(list, !readOnly)}
          columns={columns}
          availableModes={CELLS_ONLY}
          defaultMode="cells"
          compact
          autoHeight
          extraActions={extraActions}
          onCreateItem={readOnly ? undefined : onCreateItem}
        />
      </div>
    </FormSection>
  );
}
