import { FileMinus, X } from 'lucide-react';
import { useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { useModalFocus } from '../../kit/dialogs/useModalFocus';
import { todayLocal } from './invoiceCommands';

export interface InvoiceCreditNoteModalProps {
  isOpen: boolean;
  onClose: () => void;
  onConfirm: (date: string, updateStock: boolean) => void;
}

function Panel({ onClose, onConfirm }: Omit<InvoiceCreditNoteModalProps, 'isOpen'>) {
  const { t } = useTranslation('invoiceSheet');
  // Each opening starts from today and no stock update.
  const [date, setDate] = useState(todayLocal);
  const [updateStock, setUpdateStock] = useState(false);
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onClose);
  return (
    <div className={MODAL_LAYER_CLASS}>
      <div className="absolute inset-0 bg-black/40" data-dialog-backdrop="" onClick={onClose} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={t('creditNoteModal.title')}
        tabIndex={-1}
        data-credit-note-modal
        className="relative flex w-[26rem] max-w-[95vw] flex-col gap-3 rounded-lg bg-base-100 p-5 shadow-2xl"
      >
        <div className="flex items-center gap-2">
          <FileMinus className="h-5 w-5 text-error" aria-hidden="true" />
          <h3 className="flex-1 font-bold">{t('creditNoteModal.title')}</h3>
          <button type="button" className="btn btn-ghost btn-sm" title={t('creditNoteModal.cancel')} aria-label={t('creditNoteModal.cancel')} onClick={onClose}>
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <div className="form-control" data-credit-note-date>
          <span className="label-text">{t('creditNoteModal.date')}</span>
          <DatePicker value={date} onDateChange={setDate} ariaLabel={t('creditNoteModal.date')} />
        </div>
        <label className="flex cursor-pointer items-center gap-2">
          <input type="checkbox" className="checkbox checkbox-sm" checked={updateStock} onChange={(e) => setUpdateStock(e.target.checked)} data-credit-note-stock />
          <span className="label-text">{t('creditNoteModal.updateStock')}</span>
        </label>
        <div className="flex justify-end gap-2">
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('creditNoteModal.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={date === ''} onClick={() => onConfirm(date, updateStock)} data-credit-note-confirm>
            {t('creditNoteModal.confirm')}
          </button>
        </div>
      </div>
    </div>
  );
}

/** Asks for the credit note's date and whether its lines update the stock. */
export function InvoiceCreditNoteModal({ isOpen, onClose, onConfirm }: InvoiceCreditNoteModalProps) {
  // The panel is unmounted when closed: each opening starts afresh.
  if (!isOpen) return null;
  return createPortal(<Panel onClose={onClose} onConfirm={onConfirm} />, document.body);
}
