import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { CommandDialog } from './CommandDialog';

interface Props {
  /** The requested deposit (0 when empty). */
  amount: number;
  today: string;
  onConfirm: (choice: { date: string }) => void;
  onCancel: () => void;
}

/** "Facture d'acompte": the invoice date and the amount about to be invoiced. */
export function AdvanceInvoiceModal({ amount, today, onConfirm, onCancel }: Props) {
  const { t, i18n } = useTranslation('quotationSheet');
  const labelOf = useFieldLabeler('invoice');
  const [date, setDate] = useState(today);
  const shown = new Intl.NumberFormat(i18n.language || 'fr', { style: 'currency', currency: 'EUR' }).format(amount);
  return (
    <CommandDialog
      name="advance-invoice"
      title={t('advanceInvoiceModal.title')}
      closeLabel={t('duplicateModal.cancel')}
      onCancel={onCancel}
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>
            {t('duplicateModal.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" data-dialog-confirm disabled={date === ''} onClick={() => onConfirm({ date })}>
            {t('advanceInvoiceModal.confirm')}
          </button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <DatePicker label={labelOf('Date')} value={date} onDateChange={setDate} />
        <p className="text-sm" data-advance-summary>
          {t('advanceInvoiceModal.summary', { amount: shown })}
        </p>
      </div>
    </CommandDialog>
  );
}
