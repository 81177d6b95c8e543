// "Facturer le devis": the quotation's lines with what remains of each, the quantities or (for
// a situation invoice) the percentages to invoice now, and the amount that makes. The rows,
// their edits and the amounts come from the core.
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { callCore } from '../../../core/callCore';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { loadByIds } from '../../../data/loading/loadByIds';
import { loadEntityRelations } from '../../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { notify } from '../../../kit/dialogs/notify';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { uniqueNonNull } from '../../salesCommands/uniqueNonNull';
import { CommandDialog } from './CommandDialog';
import { actionLabel, idOf, textOf, todayLocal } from './commandSupport';

export interface FinalInvoiceRow {
  Id: string;
  Selected: boolean;
  Reference: string;
  Label: string;
  Quantity: number;
  Invoiced: number;
  InvoicedPct: number;
  UnitPrice: number;
  Amount: number;
  InvoiceQty: number;
  Pct: number;
  Enabled: boolean;
  IsComment: boolean;
  NetPrice: number;
}

interface InvoicingState {
  alreadyInvoiced: number;
  remainingToInvoice: number;
  situation: boolean;
}

interface Props {
  quotation: EntityRecord;
  onConfirm: (body: Record<string, unknown>) => void;
  onCancel: () => void;
}

const money = (v: number) => new Intl.NumberFormat('fr-FR', { style: 'currency', currency: 'EUR' }).format(v);
const numberOrZero = (text: string): number => {
  const v = Number(text.replace(',', '.'));
  return text.trim() === '' || !Number.isFinite(v) ? 0 : v;
};

/** Loads the lines, the invoices of the quotation and the lines' articles; false once closed. */
async function loadFinalInvoiceData(id: string): Promise<void> {
  await Promise.all([
    loadEntityRelations('quotation', id, ['quotationLine']).catch((error) => console.warn('[invoiceQuotation] lignes non chargées', error)),
    getStoreByName('invoice')!.getAll(500, 1, { Operator: 'AND', Conditions: [{ Rule: { QuotationId: id } }] }),
  ]);
  const articleIds = uniqueNonNull(
    getStoreByName('quotationLine')!
      .getItems()
      .filter((l) => l.QuotationId === id)
      .map((l) => textOf(l.ArticleId)),
  );
  await loadByIds('article', articleIds).catch(() => undefined);
}

export function FinalInvoiceModal({ quotation, onConfirm, onCancel }: Props) {
  const { t } = useTranslation('quotationSheet');
  const id = idOf(quotation) ?? '';
  const dateLabel = useFieldLabeler('invoice')('Date');
  const [loading, setLoading] = useState(true);
  const [rows, setRows] = useState<FinalInvoiceRow[]>([]);
  const [date, setDate] = useState(todayLocal);
  const [number, setNumber] = useState('');
  const [situation, setSituation] = useState(false);
  const [remainingOnly, setRemainingOnly] = useState(true);
  const [updateStock, setUpdateStock] = useState(false);
  const [pctText, setPctText] = useState('');
  const [amount, setAmount] = useState(0);

  useEffect(() => {
    let open = true;
    // The core holds the rows while the dialog is open; a dialog opened before left nothing.
    callCore('closeQuotationDialogs', id);
    void loadFinalInvoiceData(id).then(() => {
      if (!open) return;
      setRows(callCore<FinalInvoiceRow[]>('finalInvoiceRows', id));
      setLoading(false);
    });
    return () => {
      open = false;
      callCore('closeQuotationDialogs', id);
    };
  }, [id]);

  // The situation flag follows the quotation's invoices each time they change after loading.
  const invoices = useStoreVersion(getStoreByName('invoice'));
  const state = useMemo(() => callCore<InvoicingState>('quotationInvoicingState', id), [id, invoices, loading]);
  useEffect(() => {
    if (!loading) setSituation(state.situation);
  }, [state, loading]);

  // The amount over every row, again when the mode changes or the rows are rebuilt.
  useEffect(() => {
    if (!loading) setAmount(callCore<number>('finalInvoiceAmount', id, situation));
  }, [id, situation, loading]);
  const shown = remainingOnly ? rows.filter((r) => r.Enabled) : rows;
  const anyTicked = rows.some((r) => r.Selected && r.Enabled);

  type RowsAndAmount = { rows: FinalInvoiceRow[]; amount: number };
  const edit = (rowId: string, changes: Partial<FinalInvoiceRow>) => {
    const answer = callCore<{ row: FinalInvoiceRow; amount: number }>('finalInvoiceEditRow', id, rowId, changes, situation);
    setRows((all) => all.map((r) => (r.Id === rowId ? answer.row : r)));
    setAmount(answer.amount);
  };
  const takeAll = (answer: RowsAndAmount | null) => {
    if (!answer) return;
    setRows(answer.rows);
    setAmount(answer.amount);
  };
  const apply = () => takeAll(callCore<RowsAndAmount | null>('finalInvoiceApplyPct', id, pctText, situation));
  const confirm = async () => {
    if (!anyTicked) return;
    const ok = await notify.confirm(t('finalInvoiceModal.confirmAmount', { amount: amount.toFixed(2) }), { title: actionLabel('createFinalInvoice') });
    if (ok) onConfirm(callCore<Record<string, unknown>>('finalInvoiceBody', id, { date, invoiceNumber: number, situation, updateStock }));
  };

  return (
    <CommandDialog
      name="final-invoice"
      title={t('finalInvoiceModal.title')}
      closeLabel={t('finalInvoiceModal.cancel')}
      onCancel={onCancel}
      sizeClassName="w-[90vw] max-w-[80rem] h-[85vh]"
      header={
        <>
          <span className="text-sm" data-remaining>
            {t('finalInvoiceModal.remainingToInvoice')} <strong>{state.remainingToInvoice.toFixed(2)}</strong>
          </span>
          <div className="w-40">
            <DatePicker value={date} onDateChange={setDate} ariaLabel={dateLabel} />
          </div>
          <input
            className="input input-bordered input-sm w-48"
            placeholder={t('finalInvoiceModal.numberPlaceholder')}
            value={number}
            onChange={(e) => setNumber(e.target.value)}
            data-invoice-number
          />
          <label className="flex items-center gap-1 text-sm">
            <input type="checkbox" className="checkbox checkbox-sm" checked={situation} onChange={(e) => setSituation(e.target.checked)} data-situation />
            {t('finalInvoiceModal.situationInvoicing')}
          </label>
          <label className="flex items-center gap-1 text-sm">
            <input type="checkbox" className="checkbox checkbox-sm" checked={remainingOnly} onChange={(e) => setRemainingOnly(e.target.checked)} data-remaining-only />
            {t('finalInvoiceModal.remainingLinesOnly')}
          </label>
          {situation && (
            <span className="flex items-center gap-1">
              <input className="input input-bordered input-sm w-20" inputMode="decimal" placeholder="%" value={pctText} onChange={(e) => setPctText(e.target.value)} data-apply-pct-text />
              <button type="button" className="btn btn-sm" onClick={apply} data-apply-pct>
                {t('finalInvoiceModal.applyPct')}
              </button>
            </span>
          )}
        </>
      }
      footer={
        <>
          <span className="mr-auto flex items-center gap-4 text-sm">
            <span data-amount-to-invoice>
              {t('finalInvoiceModal.totalToInvoice')} <strong>{amount.toFixed(2)}</strong>
            </span>
            <label className="flex items-center gap-1">
              <input type="checkbox" className="checkbox checkbox-sm" checked={updateStock} onChange={(e) => setUpdateStock(e.target.checked)} data-update-stock />
              {t('finalInvoiceModal.updateStock')}
            </label>
          </span>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>
            {t('finalInvoiceModal.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!anyTicked} onClick={() => void confirm()} data-dialog-confirm>
            {t('finalInvoiceModal.confirm')}
          </button>
        </>
      }
    >
      {loading ? (
        <div className="flex items-center justify-center gap-2 p-8 text-sm" data-loading>
          <span className="loading loading-spinner loading-sm" />
          {t('finalInvoiceModal.loading')}
        </div>
      ) : shown.length === 0 ? (
        <p className="p-8 text-center text-sm" data-no-lines>
          {t('finalInvoiceModal.noLines')}
        </p>
      ) : (
        <section>
          <div className="mb-2 flex items-center gap-2">
            <h4 className="flex-1 text-sm font-semibold">{t('finalInvoiceModal.linesSection')}</h4>
            <button type="button" className="btn btn-ghost btn-xs" onClick={() => takeAll(callCore<RowsAndAmount>('finalInvoiceSelectAll', id, true, situation))}>
              {t('finalInvoiceModal.selectAll')}
            </button>
            <button type="button" className="btn btn-ghost btn-xs" onClick={() => takeAll(callCore<RowsAndAmount>('finalInvoiceSelectAll', id, false, situation))}>
              {t('finalInvoiceModal.deselectAll')}
            </button>
          </div>
          <table className="table table-xs table-pin-rows" data-final-invoice-rows>
            <thead>
              <tr>
                <th className="w-[70px] text-center">{t('finalInvoiceModal.invoiceColumn')}</th>
                <th className="w-[140px]">{t('finalInvoiceModal.reference')}</th>
                <th>{t('finalInvoiceModal.designation')}</th>
                <th className="w-[80px] text-center">{t('finalInvoiceModal.quantity')}</th>
                <th className="w-[85px] text-center">{t('finalInvoiceModal.invoiced')}</th>
                <th className="w-[90px] text-center">{t('finalInvoiceModal.invoicedPct')}</th>
                <th className="w-[105px] text-right">{t('finalInvoiceModal.unitPrice')}</th>
                <th className="w-[110px] text-right">{t('finalInvoiceModal.amount')}</th>
                <th className="w-[95px] text-right">{t('finalInvoiceModal.invoiceQty')}</th>
                <th className="w-[80px] text-right">{t('finalInvoiceModal.pct')}</th>
              </tr>
            </thead>
            <tbody>
              {shown.map((r) => (
                <tr key={r.Id} data-row-id={r.Id} data-enabled={r.Enabled ? 'true' : 'false'} className={r.Enabled ? '' : 'opacity-50'}>
                  <td className="text-center">
                    <input type="checkbox" className="checkbox checkbox-xs" checked={r.Selected} disabled={!r.Enabled} onChange={(e) => edit(r.Id, { Selected: e.target.checked })} data-cell="Selected" />
                  </td>
                  <td>{r.Reference ? <span className="badge badge-ghost badge-sm font-mono">{r.Reference}</span> : '—'}</td>
                  <td className="max-w-0 truncate" title={r.Label}>
                    {r.Label}
                  </td>
                  <td className="text-center">{r.Quantity}</td>
                  <td className="text-center">{r.Invoiced}</td>
                  <td className="text-center">{r.InvoicedPct}</td>
                  <td className="text-right">{money(r.UnitPrice)}</td>
                  <td className="text-right">{money(r.Amount)}</td>
                  <td className="text-right">
                    <RowNumber value={r.InvoiceQty} disabled={!r.Enabled} onCommit={(v) => edit(r.Id, { InvoiceQty: v })} cell="InvoiceQty" />
                  </td>
                  <td className="text-right">
                    <RowNumber value={r.Pct} disabled={!r.Enabled} onCommit={(v) => edit(r.Id, { Pct: v })} cell="Pct" />
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      )}
    </CommandDialog>
  );
}

/** A number cell: typed freely, committed on leaving or Enter (an empty one as 0). */
export function RowNumber({ value, disabled, onCommit, cell }: { value: number; disabled: boolean; onCommit: (v: number) => void; cell: string }) {
  const [text, setText] = useState<string | null>(null);
  const commit = () => {
    if (text === null) return;
    onCommit(numberOrZero(text));
    setText(null);
  };
  return (
    <input
      className="input input-bordered input-xs w-20 text-right"
      inputMode="decimal"
      disabled={disabled}
      value={text ?? String(value)}
      onChange={(e) => setText(e.target.value)}
      onBlur={commit}
      onKeyDown={(e) => {
        if (e.key === 'Enter') commit();
      }}
      data-cell={cell}
    />
  );
}
