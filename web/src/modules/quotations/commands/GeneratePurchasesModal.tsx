// "Générer les achats": the quotation's lines marked to be ordered, how much of each to buy
// and, with reservations, how much to take from stock; the supplier, the sender, the linked
// appointment. The rows and their edits come from the core.
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { callCore } from '../../../core/callCore';
import type { EntityRecord } from '../../../core/coreTypes';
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
import { CommandDialog } from './CommandDialog';
import { actionLabel, idOf, textOf, todayLocal } from './commandSupport';
import { RowNumber } from './FinalInvoiceModal';

export interface PurchaseRow {
  Id: string;
  Selected: boolean;
  Reference: string;
  Label: string;
  Quantity: number;
  Stock: number;
  Vehicle: number;
  PurchasePrice: number;
  Amount: number;
  OrderQty: number;
  Reservation: number;
}

interface Props {
  quotation: EntityRecord;
  onConfirm: (body: Record<string, unknown>) => void;
  onCancel: () => void;
}

const money = (v: number) => new Intl.NumberFormat('fr-FR', { style: 'currency', currency: 'EUR' }).format(v);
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
    callCore('closeQuotationDialogs', id);
    void loadPurchaseData(id).then(() => {
      if (!open) return;
      setRows(callCore<PurchaseRow[]>('purchaseRows', id));
      setLoading(false);
    });
    return () => {
      open = false;
      callCore('closeQuotationDialogs', id);
    };
  }, [id]);

  const edit = (rowId: string, changes: Partial<PurchaseRow>) => {
    const row = callCore<PurchaseRow>('purchaseEditRow', id, rowId, changes);
    setRows((all) => all.map((r) => (r.Id === rowId ? row : r)));
  };
  const anyTicked = rows.some((r) => r.Selected);
  const label = actionLabel('generatePurchases');

  const confirm = () => {
    if (callCore<boolean>('purchasesNeedSupplier', id, supplierId, bestPrice)) {
      notify.warning(t('generatePurchasesModal.supplierRequired'), label);
      return;
    }
    onConfirm(
      callCore<Record<string, unknown>>('purchasesBody', id, {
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
        <section>
          <div className="mb-2 flex items-center gap-2">
            <h4 className="flex-1 text-sm font-semibold">{t('generatePurchasesModal.linesSection')}</h4>
            <button type="button" className="btn btn-ghost btn-xs" onClick={() => setRows(callCore<PurchaseRow[]>('purchaseSelectAll', id, true))}>
              {t('generatePurchasesModal.selectAll')}
            </button>
            <button type="button" className="btn btn-ghost btn-xs" onClick={() => setRows(callCore<PurchaseRow[]>('purchaseSelectAll', id, false))}>
              {t('generatePurchasesModal.deselectAll')}
            </button>
          </div>
          <table className="table table-xs table-pin-rows" data-purchase-rows>
            <thead>
              <tr>
                <th className="w-[64px] text-center">{t('generatePurchasesModal.selectColumn')}</th>
                <th className="w-[150px]">{t('generatePurchasesModal.reference')}</th>
                <th>{t('generatePurchasesModal.designation')}</th>
                <th className="w-[90px] text-center">{t('generatePurchasesModal.quantity')}</th>
                <th className="w-[80px] text-center">{t('generatePurchasesModal.stock')}</th>
                <th className="w-[80px] text-center">{t('generatePurchasesModal.vehicleStock')}</th>
                <th className="w-[110px] text-right">{t('generatePurchasesModal.unitPrice')}</th>
                <th className="w-[110px] text-right">{t('generatePurchasesModal.amount')}</th>
                <th className="w-[100px] text-right">{t('generatePurchasesModal.orderQty')}</th>
                {withReservations && <th className="w-[90px] text-right">{t('generatePurchasesModal.reservation')}</th>}
              </tr>
            </thead>
            <tbody>
              {rows.map((r) => (
                <tr key={r.Id} data-row-id={r.Id}>
                  <td className="text-center">
                    <input type="checkbox" className="checkbox checkbox-xs" checked={r.Selected} onChange={(e) => edit(r.Id, { Selected: e.target.checked })} data-cell="Selected" />
                  </td>
                  <td>{r.Reference ? <span className="badge badge-ghost badge-sm font-mono">{r.Reference}</span> : '—'}</td>
                  <td className="max-w-0 truncate" title={r.Label}>
                    {r.Label}
                  </td>
                  <td className="text-center">{r.Quantity}</td>
                  <td className="text-center">{r.Stock}</td>
                  <td className="text-center">{r.Vehicle}</td>
                  <td className="text-right">{money(r.PurchasePrice)}</td>
                  <td className="text-right">{money(r.Amount)}</td>
                  <td className="text-right">
                    <RowNumber value={r.OrderQty} disabled={false} onCommit={(v) => edit(r.Id, { OrderQty: v })} cell="OrderQty" />
                  </td>
                  {withReservations && (
                    <td className="text-right">
                      <RowNumber value={r.Reservation} disabled={false} onCommit={(v) => edit(r.Id, { Reservation: v })} cell="Reservation" />
                    </td>
                  )}
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      )}
    </CommandDialog>
  );
}
