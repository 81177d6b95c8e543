import { Layers, Plus } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { NumberInput } from '../../kit/fields/NumberInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { FormSection } from '../../kit/sheet/FormSection';
import { RowDeleteButton } from '../RowDeleteButton';

const FIELDS = ['MinimumPrice', 'MaximumPrice', 'Rate'] as const;

/** The sale-price brackets of the supplier's price import, edited locally row by row. */
export function SupplierPriceScale({ supplierId }: { supplierId: string }) {
  const { t } = useTranslation('articleSupplierSheet');
  const fieldLabel = useFieldLabeler('importSupplierPrice');
  const store = getStoreByName('importSupplierPrice')!;
  const cache = useStoreCache(store);
  const deleted = useDeletedIds(store);
  const readOnly = useSheetReadOnly();
  const rows = useMemo(
    () =>
      cache
        .filter((r) => r.ArticleSupplierId === supplierId)
        .slice()
        .sort((a, b) => (Number(a.MinimumPrice) || 0) - (Number(b.MinimumPrice) || 0)),
    [cache, supplierId],
  );
  const actions = readOnly
    ? []
    : [{ icon: <Plus className="size-4" aria-hidden />, label: t('scale.addRow'), title: t('scale.addRow'), disabled: !supplierId, onClick: () => void store.createItemLocally({ ArticleSupplierId: supplierId }) }];
  return (
    <FormSection title={t('sections.importScale')} icon={<Layers className="size-4" aria-hidden />} variant="warning" actions={actions}>
      {rows.length === 0 ? (
        <p className="text-sm opacity-60">{t('scale.empty')}</p>
      ) : (
        <table className="table table-xs" data-price-scale>
          <thead>
            <tr>
              {FIELDS.map((f) => (
                <th key={f}>{fieldLabel(f)}</th>
              ))}
              <th />
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => {
              const id = String(row.Id);
              const isDeleted = deleted.includes(id);
              const changed = store.isItemCreated(id) || FIELDS.some((f) => store.isFieldModified(id, f));
              return (
                <tr key={id} className={isDeleted ? 'line-through opacity-40' : ''} data-scale-row={id} data-modified={changed || undefined}>
                  <FormProvider storeName="importSupplierPrice" itemId={id} isReadOnly={readOnly || isDeleted}>
                    {FIELDS.map((f) => (
                      <td key={f}>
                        <NumberInput field={f} suffix={f === 'Rate' ? '%' : '€'} decimals={f === 'Rate' ? undefined : 2} inputSize="xs" />
                      </td>
                    ))}
                  </FormProvider>
                  <td>
                    {!readOnly && (
                      <RowDeleteButton store={store} id={id} isDeleted={isDeleted} deleteTitle={t('scale.deleteRow')} restoreTitle={t('scale.restoreRow')} />
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </FormSection>
  );
}
