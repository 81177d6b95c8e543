import { Link2, Plus, Tags, Unlink } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction, TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import { useServerTableData } from '../../modules/tables/server/useServerTableData';
import { addMovementFromInvoice } from './addMovementFromInvoice';
import { sheetMovementFilters, UNBILLED_MOVEMENTS } from './stockTables';
import { idText, store } from './stockShared';
import * as coreOps from '../../modules/stock/coreOps';

const NS = 'supplierInvoiceSheet';
const BILLED_COLUMNS = ['ArticleId', 'AnalyticId', 'Designation', 'SiteClientId', 'Quantity', 'Price', 'Amount'] as const;

const runOnInvoice = (invoiceId: string, command: string, params: Record<string, unknown>) => {
  const invoice = store('supplierInvoice').getById(invoiceId);
  return invoice ? store('supplierInvoice').run((endpoint) => coreOps.executeCommandRule(endpoint, invoice, command, params)) : null;
};

/** Detaches movements from the invoice; the invoice takes the totals of what stays attached. */
export function detachMovements(invoiceId: string, movementIds: readonly string[]): void {
  const answer = runOnInvoice(invoiceId, 'detach-bl-movements', { movementIds: [...movementIds] });
  if (answer && typeof answer.AmountWithoutTax === 'number' && typeof answer.AmountIncludingTax === 'number')
    store('supplierInvoice').updateItemLocally(invoiceId, { AmountWithoutTax: answer.AmountWithoutTax, AmountIncludingTax: answer.AmountIncludingTax });
}

const selected = (change: TableSelectionChange) => [...change.selectedRows];

/**
 * The reconciliation of a supplier invoice with the delivery-note movements: those billed on
 * it (detachable), and below, the supplier's incoming movements of the invoice's agency not
 * billed yet (attachable), a purchase line to add and an analytic code to apply.
 */
export function ReconciliationTab({ invoiceId }: { invoiceId: string }) {
  const { t } = useTranslation(NS);
  const invoices = store('supplierInvoice');
  useStoreVersion(invoices);
  const invoice = invoices.getById(invoiceId) ?? {};
  const transferred = invoice.TransferredToAccounting === true;
  const readOnly = useSheetReadOnly() || transferred;
  const reconcilable = coreOps.canAttachMovements(invoice);
  const [analyticId, setAnalyticId] = useState<string | null>(null);

  // The movements billed on the invoice come into the cache, which the upper table reads.
  useEffect(() => {
    void store('movement').getAll(500, 1, { Operator: 'AND', Conditions: [coreOps.rule('SupplierInvoiceId', invoiceId)] } as never);
  }, [invoiceId]);
  const source = useMemo(() => ({ type: 'cache' as const, matchesScope: { SupplierInvoiceId: invoiceId } }), [invoiceId]);
  const billed = useListPage({ entityEndpoint: 'movement', source });
  const billedColumns = useMemo(() => {
    const byKey = new Map(billed.columns.map((c) => [c.key, c]));
    return BILLED_COLUMNS.flatMap((key) => (byKey.has(key) ? [{ ...byKey.get(key)!, editable: false }] : []));
  }, [billed.columns]);
  const billedActions = useCallback(
    (change: TableSelectionChange): TableExtraAction[] =>
      readOnly
        ? []
        : [
            {
              id: 'detach',
              icon: <Unlink className="size-4" />,
              tooltip: t('reconciliation.actions.detach'),
              disabled: change.selectedRows.size === 0,
              onClick: () => detachMovements(invoiceId, selected(change)),
            },
          ],
    [readOnly, t, invoiceId],
  );

  const supplierId = idText(invoice.ArticleSupplierId);
  const agencyId = idText(invoice.AgencyId);
  const unbilledScope = useMemo(
    () => [
      coreOps.rule('ArticleSupplierId', supplierId ?? 'null'),
      coreOps.rule('SupplierInvoiceId', 'null'),
      coreOps.rule('AgencyId', agencyId ?? 'null'),
      coreOps.rule('movementType.Direction', 'A'),
    ],
    [supplierId, agencyId],
  );
  const served = useServerTableData('movement', UNBILLED_MOVEMENTS, unbilledScope, sheetMovementFilters());
  // A movement attached here is billed as soon as it is attached: it leaves the table at once,
  // before the save that the server page would wait for.
  const movementsVersion = useStoreVersion(store('movement'));
  const unbilled = useMemo(() => {
    const attached = new Set(served.pagination.displayedItemIds.filter((id) => idText(store('movement').getById(id)?.SupplierInvoiceId) !== null));
    if (attached.size === 0) return served;
    const displayedItemIds = served.pagination.displayedItemIds.filter((id) => !attached.has(id));
    const data = new Map([...served.data].filter(([id]) => !attached.has(id)));
    const totalItems = Math.max(0, served.pagination.totalItems - attached.size);
    return { ...served, data, pagination: { ...served.pagination, displayedItemIds, totalItems } };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the store's version stands for its records
  }, [served, movementsVersion]);
  const needsReconcilable = reconcilable ? undefined : t('reconciliation.actions.supplierAndNumberRequired');
  const unbilledActions = useCallback(
    (change: TableSelectionChange): TableExtraAction[] =>
      readOnly
        ? []
        : [
            {
              id: 'attach',
              icon: <Link2 className="size-4" />,
              tooltip: t('reconciliation.actions.attach'),
              reason: needsReconcilable,
              disabled: change.selectedRows.size === 0 || !reconcilable,
              onClick: () => void runOnInvoice(invoiceId, 'attach-bl-movements', { movementIds: selected(change) }),
            },
            {
              id: 'addMovement',
              icon: <Plus className="size-4" />,
              tooltip: t('reconciliation.actions.addMovement'),
              reason: needsReconcilable,
              disabled: !reconcilable,
              onClick: () => void addMovementFromInvoice(invoiceId),
            },
            {
              id: 'applyAnalytic',
              icon: <Tags className="size-4" />,
              tooltip: t('reconciliation.actions.applyAnalytic'),
              disabled: change.selectedRows.size === 0,
              onClick: () => void runOnInvoice(invoiceId, 'apply-analytic-to-bl-movements', { movementIds: selected(change), analyticId }),
            },
          ],
    [readOnly, t, invoiceId, reconcilable, needsReconcilable, analyticId],
  );

  return (
    <div className="flex h-full flex-col gap-3" data-reconciliation="">
      <div className="min-h-[14rem] flex-1" data-billed-movements="">
        <GenericTable
          {...listTableProps(billed, false)}
          columns={billedColumns}
          availableModes={['rows']}
          compact
          sectionTitle={t('reconciliation.billed.title')}
          extraActions={billedActions}
        />
      </div>
      {!transferred && (
        <>
          <div className="w-72" data-reconciliation-analytic="">
            <SmartCombobox label={t('reconciliation.analytic')} storeName="analytic" value={analyticId} onChange={(v) => setAnalyticId(idText(v))} readOnly={readOnly} />
          </div>
          <div className="min-h-[14rem] flex-1" data-unbilled-movements="">
            <GenericTable {...unbilled} availableModes={['rows']} compact sectionTitle={t('reconciliation.unbilled.title')} extraActions={unbilledActions} />
          </div>
        </>
      )}
    </div>
  );
}
