// "Générer les achats": the quotation's lines marked to be ordered, how much of each to buy
// and, with reservations, how much to take from stock; the supplier, the sender, the linked
// appointment. The rows and their edits come from the core.
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import type { PurchaseRow, PurchaseRowChanges, PurchasesBody } from '../../../core/types/sales';
import { loadByIds } from '../../../data/loading/loadByIds';
import { loadEntityRelations } from '../../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { notify } from '../../../kit/dialogs/notify';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { parameterValue } from '../../../kit/form/parameterValue';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../../kit/search/TechnicianCombobox';
import { uniqueNonNull } from '../../salesCommands/uniqueNonNull';
import type { TableColumn } from '../../tables/columns/TableColumn';
import { CommandDialog } from './CommandDialog';
import { actionLabel, idOf, textOf, todayLocal } from './commandSupport';
import { ComputedRowsTable, dialogColumn, lineLabel, referenceBadge, tickActions } from './dialogTables';
import * as coreOps from '../../../core/ops.generated';

interface Props {
  quotation: EntityRecord;
  onConfirm: (body: PurchasesBody) => void;
  onCancel: () => void;
}

/** The lines to order: the tick, "Achat" and, with reservations, "Réser." are typed in. */
function purchaseColumns(t: (key: string) => string, withReservations: boolean): TableColumn[] {
  const header = (key: string) => t(`generatePurchasesModal.${key}`);
  return [
    dialogColumn('Selected', header('selectColumn'), 64, { type: 'boolean', align: 'center', editable: true, instantCommit: true }),
    dialogColumn('Reference', header('reference'), 150, { render: referenceBadge }),
    dialogColumn('Label', header('designation'), 300, { render: lineLabel(() => false) }),
    dialogColumn('Quantity', header('quantity'), 90, { type: 'number', align: 'center' }),
    dialogColumn('Stock', header('stock'), 80, { type: 'number', align: 'center' }),
    dialogColumn('Vehicle', header('vehicleStock'), 80, { type: 'number', align: 'center' }),
    dialogColumn('PurchasePrice', header('unitPrice'), 110, { type: 'currency', align: 'right' }),
    dialogColumn('Amount', header('amount'), 110, { type: 'currency', align: 'right' }),
    dialogColumn('OrderQty', header('orderQty'), 100, { type: 'number', align: 'right', editable: true }),
    ...(withReservations ? [dialogColumn('Reservation', header('reservation'), 90, { type: 'number', align: 'right', editable: true })] : []),
  ];
}
const idText = (v: unknown): string => (typeof v === 'string' ? v : '');

async function loadPurchaseData(id: string): Promise<void> {
  await loadEntityRelations('quotation', id, ['quotationLine']).catch((error) => console.warn('[generatePurchasesFromQuotation] lignes non chargées', error));
  const articleIds = uniqueNonNull(
    getStoreByName('quotationLine')!
      .getItems()
      .filter((l) => l.QuotationId === id && l.ToOrder === true && l.Type !== 'O')
      .map((l) => textOf(l.ArticleId)),
  );
  await loadByIds('article', articleIds).catch(() => undefined);
}

export function GeneratePurchasesModal({ quotation, onConfirm, onCancel }: Props) {
  const { t } = useTranslation('quotationSheet');
  const id = idOf(quotation) ?? '';
  const dateLabel = useFieldLabeler('purchase')('Date');
  const siteClientId = textOf(quotation.SiteClientId);
  const withReservations = useMemo(() => parameterValue('withReservations') === true, []);
  const [loading, setLoading] = useState(true);
  const [rows, setRows] = useState<PurchaseRow[]>([]);
  const [date, setDate] = useState(todayLocal);
  const [supplierId, setSupplierId] = useState('');
  const [bestPrice, setBestPrice] = useState(false);
  const [senderId, setSenderId] = useState('');
  const [appointmentId, setAppointmentId] = useState('');
  const [generateOrder, setGenerateOrder] = useState(false);
  useEffect(() => {
    let open = true;
    // The core holds the rows while the dialog is open; a dialog opened before left nothing.
    coreOps.closeQuotationDialogs(id);
    void loadPurchaseData(id).then(() => {
      if (!open) return;
      setRows(coreOps.purchaseRows(id));
      setLoading(false);
    });
    return () => {
      open = false;
      coreOps.closeQuotationDialogs(id);
    };
  }, [id]);

  const edit = (rowId: string, changes: PurchaseRowChanges) => {
    const row = coreOps.purchaseEditRow(id, rowId, changes);
    setRows((all) => all.map((r) => (r.Id === rowId ? row : r)));
  };
  const anyTicked = rows.some((r) => r.Selected);
  const data = useMemo(() => new Map(rows.map((r) => [r.Id, r as unknown as EntityRecord])), [rows]);
  const columns = useMemo(() => purchaseColumns(t, withReservations), [t, withReservations]);
  const tickAll = useMemo(
    () => tickActions(t('generatePurchasesModal.selectAll'), t('generatePurchasesModal.deselectAll'), (on) => setRows(coreOps.purchaseSelectAll(id, on))),
    [t, id],
  );
  const label = actionLabel('generatePurchases');

  const confirm = () => {
    if (coreOps.purchasesNeedSupplier(id, supplierId, bestPrice)) {
      notify.warning(t('generatePurchasesModal.supplierRequired'), label);
      return;
    }
    onConfirm(
      coreOps.purchasesBody(id, {
        date,
        supplierId,
        bestPrice,
        senderTechnicianId: senderId,
        appointmentId,
        generatePurchaseOrder: generateOrder,
      }),
    );
  };

  return (
    <CommandDialog
      name="generate-purchases"
      title={t('generatePurchasesModal.title')}
      closeLabel={t('generatePurchasesModal.cancel')}
      onCancel={onCancel}
      sizeClassName="w-[80vw] max-w-[70rem] h-[80vh]"
      header={
        <div className="w-40">
          <DatePicker value={date} onDateChange={setDate} ariaLabel={dateLabel} />
        </div>
      }
      footer={
        <div className="flex w-full flex-col gap-3">
          <div className="grid grid-cols-3 gap-3">
            <label className="flex flex-col gap-1 text-sm" data-supplier>
              <span>{t('generatePurchasesModal.supplier')}</span>
              <SmartCombobox
                storeName="articleSupplier"
                value={supplierId || null}
                placeholder={t('generatePurchasesModal.supplierPlaceholder')}
                onChange={(v) => setSupplierId(idText(v))}
                allowClear
              />
            </label>
            <label className="flex flex-col gap-1 text-sm" data-sender>
              <span>{t('generatePurchasesModal.sender')}</span>
              <TechnicianCombobox value={senderId || null} onChange={(v) => setSenderId(idText(v))} allowClear />
            </label>
            <label className="flex flex-col gap-1 text-sm" data-appointment>
              <span>{t('generatePurchasesModal.appointment')}</span>
              <SmartCombobox
                storeName="appointment"
                value={appointmentId || null}
                options={siteClientId ? undefined : []}
                queryConditions={siteClientId ? [{ Rule: { SiteClientId: siteClientId } }] : null}
                readOnly={!siteClientId}
                onChange={(v) => setAppointmentId(idText(v))}
                allowClear
              />
            </label>
          </div>
          <div className="flex items-center gap-4 text-sm">
            <label className="flex items-center gap-1">
              <input
                type="checkbox"
                className="checkbox checkbox-sm"
                checked={bestPrice && supplierId === ''}
                disabled={supplierId !== ''}
                onChange={(e) => setBestPrice(e.target.checked)}
                data-best-price
              />
              {t('generatePurchasesModal.bestPrice')}
            </label>
            <label className="flex items-center gap-1">
              <input type="checkbox" className="checkbox checkbox-sm" checked={generateOrder} onChange={(e) => setGenerateOrder(e.target.checked)} data-generate-order />
              {t('generatePurchasesModal.generateOrder')}
            </label>
            <span className="flex-1" />
            <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>
              {t('generatePurchasesModal.cancel')}
            </button>
            <button type="button" className="btn btn-primary btn-sm" disabled={!anyTicked} onClick={confirm} data-dialog-confirm>
              {t('generatePurchasesModal.confirm')}
            </button>
          </div>
        </div>
      }
    >
      {loading ? (
        <div className="flex items-center justify-center gap-2 p-8 text-sm" data-loading>
          <span className="loading loading-spinner loading-sm" />
          {t('generatePurchasesModal.loading')}
        </div>
      ) : rows.length === 0 ? (
        <p className="p-8 text-center text-sm" data-no-lines>
          {t('generatePurchasesModal.noLines')}
        </p>
      ) : (
        <div className="h-full min-h-[16rem]" data-purchase-rows>
          <ComputedRowsTable
            data={data}
            columns={columns}
            onEdit={(key, changes) => edit(key, changes as PurchaseRowChanges)}
            extraActions={tickAll}
            sectionTitle={t('generatePurchasesModal.linesSection')}
          />
        </div>
      )}
    </CommandDialog>
  );
}
