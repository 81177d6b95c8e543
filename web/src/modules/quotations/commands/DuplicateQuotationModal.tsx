import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { AgencyCombobox } from '../../../kit/search/AgencyCombobox';
import { CommandDialog } from './CommandDialog';

export interface DuplicateQuotationChoice {
  agencyId: string | null;
  date: string | null;
}

interface Props {
  quotationNumber: string | null;
  agencyId: string | null;
  today: string;
  onConfirm: (choice: DuplicateQuotationChoice) => void;
  onCancel: () => void;
}

/** "Dupliquer le devis N° …": the copy's agency and date. */
export function DuplicateQuotationModal({ quotationNumber, agencyId, today, onConfirm, onCancel }: Props) {
  const { t } = useTranslation('quotationSheet');
  const labelOf = useFieldLabeler('quotation');
  const [agency, setAgency] = useState<string | null>(agencyId);
  const [date, setDate] = useState(today);
  return (
    <CommandDialog
      name="duplicate-quotation"
      title={t('duplicateModal.title', { number: quotationNumber ?? '' })}
      closeLabel={t('duplicateModal.cancel')}
      onCancel={onCancel}
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>
            {t('duplicateModal.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" data-dialog-confirm onClick={() => onConfirm({ agencyId: agency, date: date === '' ? null : date })}>
            {t('duplicateModal.confirm')}
          </button>
        </>
      }
    >
      <div className="grid grid-cols-2 gap-3">
        <label className="flex flex-col gap-1 text-sm" data-duplicate-agency>
          <span>{labelOf('AgencyId')}</span>
          <AgencyCombobox value={agency} onChange={(v) => setAgency(typeof v === 'string' && v !== '' ? v : null)} />
        </label>
        <DatePicker label={labelOf('Date')} value={date} onDateChange={setDate} />
      </div>
    </CommandDialog>
  );
}
