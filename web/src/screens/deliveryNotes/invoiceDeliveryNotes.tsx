import i18next from 'i18next';
import { Receipt, X } from 'lucide-react';
import { useRef, useState } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { getApiActionService } from '../../data/actions/getApiActionService';
import { toUcaOutcomePendingRoute } from '../../data/actions/toUcaOutcomePendingRoute';
import { DatePicker } from '../../kit/dates/DatePicker';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { notify } from '../../kit/dialogs/notify';
import { useModalFocus } from '../../kit/dialogs/useModalFocus';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { todayLocal } from '../invoices/invoiceCommands';
import * as coreOps from '../../modules/deliveryNotes/coreOps';

const t = (key: string, values?: Record<string, unknown>) => i18next.t(`deliveryNoteSheet:${key}`, values ?? {});

function InvoiceDeliveryNotesDialog({ count, onDone }: { count: number; onDone: (date: string | null) => void }) {
  const [date, setDate] = useState(todayLocal);
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, () => onDone(null));
  return (
    <div className={MODAL_LAYER_CLASS}>
      <div className="absolute inset-0 bg-black/40" data-dialog-backdrop="" onClick={() => onDone(null)} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={t('invoiceDialog.title')}
        tabIndex={-1}
        data-invoice-notes-dialog
        className="relative flex w-[26rem] max-w-[95vw] flex-col gap-3 rounded-lg bg-base-100 p-5 shadow-2xl"
      >
        <div className="flex items-center gap-2">
          <Receipt className="h-5 w-5 text-success" aria-hidden="true" />
          <h3 className="flex-1 font-bold">{t('invoiceDialog.title')}</h3>
          <button type="button" className="btn btn-ghost btn-sm" title={t('invoiceDialog.cancel')} aria-label={t('invoiceDialog.cancel')} onClick={() => onDone(null)}>
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <div className="form-control" data-invoice-notes-date>
          <span className="label-text">{t('invoiceDialog.date')}</span>
          <DatePicker value={date} onDateChange={setDate} ariaLabel={t('invoiceDialog.date')} />
        </div>
        <p className="text-sm" data-invoice-notes-count>
          {t('invoiceDialog.count', { count })}
        </p>
        <div className="flex justify-end gap-2">
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onDone(null)}>
            {t('invoiceDialog.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={date === '' || count === 0} onClick={() => onDone(date)} data-invoice-notes-confirm>
            {t('invoiceDialog.confirm')}
          </button>
        </div>
      </div>
    </div>
  );
}

/** Asks for the invoices' date; null when the user gives up. */
function askInvoiceDate(count: number): Promise<string | null> {
  return new Promise((resolve) => {
    mountDetachedRoot(
      (close) => (
        <InvoiceDeliveryNotesDialog
          count={count}
          onDone={(date) => {
            close();
            resolve(date);
          }}
        />
      ),
    );
  });
}

/**
 * Invoices the invoiceable delivery notes of the list through the server, once the user gives
 * the invoices' date. The invoices and the notes' links come back through the live data.
 */
export async function invoiceDeliveryNotes(notes: readonly EntityRecord[]): Promise<void> {
  const kept = notes.filter((note) => coreOps.isDeliveryNoteInvoiceable(note));
  if (kept.length === 0) return;
  const date = await askInvoiceDate(kept.length);
  if (!date) return;
  const label = t('actions.invoice');
  const raw = await getApiActionService().post('invoice/generate-from-delivery-notes', { deliveryNoteIds: kept.map((n) => String(n.Id)), invoiceDate: date });
  handleUcaOutcome(toUcaOutcomePendingRoute(raw), {
    label,
    onOk: (data) => {
      const created = (data as { createdInvoiceIds?: unknown } | null)?.createdInvoiceIds;
      notify.success(t('invoiceDialog.done', { count: Array.isArray(created) ? created.length : 0 }), label);
    },
  });
}
