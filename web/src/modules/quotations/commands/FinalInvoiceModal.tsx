// "Facturer le devis": the quotation's lines with what remains of each, the quantities or (for
// a situation invoice) the percentages to invoice now, and the amount that makes. The rows,
// their edits and the amounts come from the core.
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import type { FinalInvoiceBody, FinalInvoiceRow, FinalInvoiceRowChanges, FinalInvoiceRowsAndAmount } from '../../../core/types/sales';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { loadByIds } from '../../../data/loading/loadByIds';
import { loadEntityRelations } from '../../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { notify } from '../../../kit/dialogs/notify';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { formatAmount } from '../../../utils/formatAmount';
import { uniqueNonNull } from '../../salesCommands/uniqueNonNull';
import type { TableColumn } from '../../tables/columns/TableColumn';
import { CommandDialog } from './CommandDialog';
import { actionLabel, idOf, textOf, todayLocal } from './commandSupport';
import { ComputedRowsTable, dialogColumn, lineLabel, referenceBadge, tickActions } from './dialogTables';
import * as coreOps from '../../../core/ops.generated';

interface Props {
  quotation: EntityRecord;
  onConfirm: (body: FinalInvoiceBody) => void;
  onCancel: () => void;
}

const enabled = (row: EntityRecord) => row.Enabled === true;

/** The lines to invoice: only "Facturer", "Qté à fact." and "%" are typed in, on rows that may be invoiced. */
function finalInvoiceColumns(t: (key: string) => string): TableColumn[] {
  const header = (key: string) => t(`finalInvoiceModal.${key}`);
  return [
    dialogColumn('Selected', header('invoiceColumn'), 70, { type: 'boolean', align: 'center', editable: enabled, instantCommit: true }),
    dialogColumn('Reference', header('reference'), 140, { render: referenceBadge }),
    dialogColumn('Label', header('designation'), 320, { render: lineLabel((row) => !enabled(row)) }),
    dialogColumn('Quantity', header('quantity'), 80, { type: 'number', align: 'center' }),
    dialogColumn('Invoiced', header('invoiced'), 85, { type: 'number', align: 'center' }),
    dialogColumn('InvoicedPct', header('invoicedPct'), 90, { type: 'number', align: 'center' }),
    dialogColumn('UnitPrice', header('unitPrice'), 105, { type: 'currency', align: 'right' }),
    dialogColumn('Amount', header('amount'), 110, { type: 'currency', align: 'right' }),
    dialogColumn('InvoiceQty', header('invoiceQty'), 95, { type: 'number', align: 'right', editable: enabled }),
    dialogColumn('Pct', header('pct'), 80, { type: 'number', align: 'right', editable: enabled }),
  ];
}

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
  const { t, i18n } = useTranslation('quotationSheet');
  // On screen the amounts read as the interface language writes them; the confirmation keeps its point.
  const amountText = (value: number) => formatAmount(value, 'EUR', i18n.language);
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
    coreOps.closeQuotationDialogs(id);
    void loadFinalInvoiceData(id).then(() => {
      if (!open) return;
      setRows(coreOps.finalInvoiceRows(id));
      setLoading(false);
    });
    return () => {
      open = false;
      coreOps.closeQuotationDialogs(id);
    };
  }, [id]);

  // The situation flag follows the quotation's invoices each time they change after loading.
  const invoices = useStoreVersion(getStoreByName('invoice'));
  const state = useMemo(() => coreOps.quotationInvoicingState(id), [id, invoices, loading]);
  useEffect(() => {
    if (!loading) setSituation(state.situation);
  }, [state, loading]);

  // The amount over every row, again when the mode changes or the rows are rebuilt.
  useEffect(() => {
    if (!loading) setAmount(coreOps.finalInvoiceAmount(id, situation));
  }, [id, situation, loading]);
  const shown = remainingOnly ? rows.filter((r) => r.Enabled) : rows;
  // eslint-disable-next-line react-hooks/exhaustive-deps -- shown follows these two
  const data = useMemo(() => new Map(shown.map((r) => [r.Id, r as unknown as EntityRecord])), [rows, remainingOnly]);
  const columns = useMemo(() => finalInvoiceColumns(t), [t]);
  const anyTicked = rows.some((r) => r.Selected && r.Enabled);

  const edit = (rowId: string, changes: FinalInvoiceRowChanges) => {
    const answer = coreOps.finalInvoiceEditRow(id, rowId, changes, situation);
    setRows((all) => all.map((r) => (r.Id === rowId ? answer.row : r)));
    setAmount(answer.amount);
  };
  const takeAll = (answer: FinalInvoiceRowsAndAmount | null) => {
    if (!answer) return;
    setRows(answer.rows);
    setAmount(answer.amount);
  };
  const tickAll = useMemo(
    () => tickActions(t('finalInvoiceModal.selectAll'), t('finalInvoiceModal.deselectAll'), (on) => takeAll(coreOps.finalInvoiceSelectAll(id, on, situation))),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- takeAll only sets state
    [t, id, situation],
  );
  const apply = () => takeAll(coreOps.finalInvoiceApplyPct(id, pctText, situation));
  const confirm = async () => {
    if (!anyTicked) return;
    const ok = await notify.confirm(t('finalInvoiceModal.confirmAmount', { amount: amountText(amount) }), { title: actionLabel('createFinalInvoice') });
    if (ok) onConfirm(coreOps.finalInvoiceBody(id, { date, invoiceNumber: number, situation, updateStock }));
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
            {t('finalInvoiceModal.remainingToInvoice')} <strong>{amountText(state.remainingToInvoice)}</strong>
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
              {t('finalInvoiceModal.totalToInvoice')} <strong>{amountText(amount)}</strong>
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
        <div className="h-full min-h-[16rem]" data-final-invoice-rows>
          <ComputedRowsTable
            data={data}
            columns={columns}
            onEdit={(key, changes) => edit(key, changes as FinalInvoiceRowChanges)}
            extraActions={tickAll}
            sectionTitle={t('finalInvoiceModal.linesSection')}
            showLocks
          />
        </div>
      )}
    </CommandDialog>
  );
}
