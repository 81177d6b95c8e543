import { X } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { formatAmount } from '../../utils/formatAmount';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { toIsoDateString } from '../../kit/dates/toIsoDateString';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { useModalFocus } from '../../kit/dialogs/useModalFocus';

function Panel({ receiptId, onClose, onConfirm }: { receiptId: string; onClose: () => void; onConfirm: (date: string, bankId: string) => void }) {
  const { t, i18n } = useTranslation('paymentReceiptSheet');
  const receipt = useStoreItem(getStoreByName('paymentReceipt'), receiptId);
  const [date, setDate] = useState(() => toIsoDateString(new Date()));
  const [bankId, setBankId] = useState(() => (typeof receipt?.CompanyBankId === 'string' ? receipt.CompanyBankId : ''));
  const banksVersion = useStoreVersion(getStoreByName('bank'));
  const agency = typeof receipt?.AgencyId === 'string' && receipt.AgencyId !== '' ? receipt.AgencyId : null;
  // The banks of the receipt's agency; every bank when it has none.
  const banks = useMemo(() => (getStoreByName('bank')?.getItems() ?? []).filter((b) => !agency || b.AgencyId === agency), [banksVersion, agency]); // eslint-disable-line react-hooks/exhaustive-deps
  useEffect(() => {
    void getStoreByName('bank')?.getAll(500, 1).catch(() => undefined);
  }, []);
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onClose);
  const amount = typeof receipt?.RemainingAmount === 'number' ? receipt.RemainingAmount : 0;
  return (
    <div className={MODAL_LAYER_CLASS}>
      <div className="absolute inset-0 bg-black/40" data-dialog-backdrop="" onClick={onClose} />
      <div ref={panel} role="dialog" aria-modal="true" aria-label={t('refundModal.title')} tabIndex={-1} data-refund-modal className="relative flex w-[26rem] max-w-[95vw] flex-col gap-3 rounded-lg bg-base-100 p-5 shadow-2xl">
        <div className="flex items-center gap-2">
          <h3 className="flex-1 font-bold">{t('refundModal.title')}</h3>
          <button type="button" className="btn btn-ghost btn-sm" title={t('refundModal.cancel')} aria-label={t('refundModal.cancel')} onClick={onClose}>
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <div className="form-control" data-refund-date>
          <span className="label-text">{t('refundModal.date')}</span>
          <DatePicker value={date} onDateChange={setDate} ariaLabel={t('refundModal.date')} />
        </div>
        <label className="form-control">
          <span className="label-text">{t('refundModal.bank')}</span>
          <select className="select select-bordered select-sm" value={bankId} onChange={(e) => setBankId(e.target.value)} data-refund-bank>
            <option value="" />
            {banks.map((b) => (
              <option key={String(b.Id)} value={String(b.Id)}>
                {String(b.Name ?? b.Id)}
              </option>
            ))}
          </select>
        </label>
        <label className="form-control">
          <span className="label-text">{t('refundModal.amount')}</span>
          <input className="input input-bordered input-sm" readOnly value={formatAmount(amount, 'EUR', i18n.language)} data-refund-amount />
        </label>
        <div className="flex justify-end gap-2">
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('refundModal.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={date === '' || bankId === ''} onClick={() => onConfirm(date, bankId)} data-refund-confirm>
            {t('refundModal.confirm')}
          </button>
        </div>
      </div>
    </div>
  );
}

/** Asks for the refund's date and the company bank it leaves from. */
export function RefundModal({ receiptId, isOpen, onClose, onConfirm }: { receiptId: string; isOpen: boolean; onClose: () => void; onConfirm: (date: string, bankId: string) => void }) {
  if (!isOpen) return null;
  return createPortal(<Panel receiptId={receiptId} onClose={onClose} onConfirm={onConfirm} />, document.body);
}
