import { Copy, PackageOpen, Plus } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { NumberInput } from '../../kit/fields/NumberInput';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { ArticleCombobox } from '../../kit/search/ArticleCombobox';
import { FormSection } from '../../kit/sheet/FormSection';
import { RowDeleteButton } from '../RowDeleteButton';
import { chooseSourceVehicle } from './VehicleStockCopyDialog';
import { copyVehicleStock } from './copyVehicleStock';

/** The stock a vehicle carries, one line an article, edited locally; another vehicle's stock can be copied in. */
export function VehicleStockTable({ vehicleId }: { vehicleId: string }) {
  const { t } = useTranslation('vehicleSheet');
  const fieldLabel = useFieldLabeler('vehicleStock');
  const store = getStoreByName('vehicleStock')!;
  const cache = useStoreCache(store);
  const deleted = useDeletedIds(store);
  const readOnly = useSheetReadOnly();
  const rows = useMemo(() => cache.filter((r) => r.VehicleId === vehicleId), [cache, vehicleId]);
  const actions = [
    {
      icon: <Copy className="size-4" aria-hidden />,
      label: t('stock.duplicate'),
      title: t('stock.duplicate'),
      disabled: readOnly || !vehicleId,
      onClick: () =>
        void chooseSourceVehicle(vehicleId).then((source) => {
          if (source) void copyVehicleStock(vehicleId, source);
        }),
    },
    ...(readOnly ? [] : [{ icon: <Plus className="size-4" aria-hidden />, title: t('stock.addRow'), onClick: () => void store.createItemLocally({ VehicleId: vehicleId }) }]),
  ];
  return (
    <FormSection title={t('sections.stock')} icon={<PackageOpen className="size-4" aria-hidden />} variant="accent" actions={actions}>
      <table className="table table-xs" data-vehicle-stock>
        <thead>
          <tr>
            <th style={{ width: 320 }}>{fieldLabel('ArticleId')}</th>
            <th style={{ width: 110 }}>{fieldLabel('Minimum')}</th>
            <th style={{ width: 110 }}>{fieldLabel('Available')}</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <StockRow key={String(row.Id)} id={String(row.Id)} isDeleted={deleted.includes(String(row.Id))} readOnly={readOnly} />
          ))}
        </tbody>
      </table>
    </FormSection>
  );
}

function StockRow({ id, isDeleted, readOnly }: { id: string; isDeleted: boolean; readOnly: boolean }) {
  const { t } = useTranslation('vehicleSheet');
  const store = getStoreByName('vehicleStock')!;
  const deletion = useActionAccess('vehicleStock', 'delete', id);
  const refused = deletion.level !== AccessLevel.Modify;
  const available = store.getById(id)?.Available;
  return (
    <tr className={isDeleted ? 'line-through opacity-40' : ''} data-stock-row={id}>
      <FormProvider storeName="vehicleStock" itemId={id} isReadOnly={readOnly || isDeleted}>
        <td>
          <ArticleCombobox field="ArticleId" inputSize="xs" />
        </td>
        <td>
          <NumberInput field="Minimum" inputSize="xs" />
        </td>
      </FormProvider>
      <td className="text-right" data-available>
        {typeof available === 'number' ? available : 0}
      </td>
      <td>
        {!readOnly && (
          <RowDeleteButton
            store={store}
            id={id}
            isDeleted={isDeleted}
            deleteTitle={t('stock.deleteRow')}
            restoreTitle={t('stock.restoreRow')}
            refusal={refused ? (translateAccessReason(deletion.reasonKey) ?? t('stock.deleteRow')) : undefined}
          />
        )}
      </td>
    </tr>
  );
}
