import { ClipboardCheck, X } from 'lucide-react';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { useModalFocus } from '../../../kit/dialogs/useModalFocus';
import { TextArea } from '../../../kit/fields/TextArea';
import { UserStampBadge } from '../../users/components/UserStampBadge';
import type { WorkCompletionValues } from '../utils/WorkCompletionValues';

interface Props {
  quotation: EntityRecord;
  onConfirm: (values: WorkCompletionValues) => void;
  onCancel: () => void;
}

const text = (v: unknown): string => (typeof v === 'string' ? v : '');
const orNull = (v: string): string | null => (v.trim() === '' ? null : v);

/** "Fin des travaux": the quality control date, the acceptance report, the warranty end and remarks. */
export function WorkCompletionDialog({ quotation, onConfirm, onCancel }: Props) {
  const { t } = useTranslation('quotationSheet');
  const [qualityControlDate, setQualityControlDate] = useState(text(quotation.QualityControlDate).slice(0, 10));
  const [workReceiptDate, setWorkReceiptDate] = useState(text(quotation.WorkReceiptProtocol).slice(0, 10));
  const [warrantyEndDate, setWarrantyEndDate] = useState(text(quotation.WorkWarrantyEnd).slice(0, 10));
  const [observation, setObservation] = useState(text(quotation.QualityControlObservation));
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onCancel);
  const validator = text(quotation.QualityControlUserId);
  return (
    <>
      <div className="absolute inset-0 bg-black/40" data-dialog-backdrop="" onClick={onCancel} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={t('workCompletion.title')}
        tabIndex={-1}
        data-work-completion
        className="relative w-[28rem] max-w-[95vw] rounded-lg bg-base-100 p-5 shadow-2xl"
      >
        <div className="mb-4 flex items-center gap-2">
          <ClipboardCheck className="h-5 w-5 text-success" aria-hidden="true" />
          <h3 className="flex-1 font-bold">{t('workCompletion.title')}</h3>
          <button type="button" className="btn btn-ghost btn-sm" title={t('workCompletion.cancel')} aria-label={t('workCompletion.cancel')} onClick={onCancel}>
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <div className="flex flex-col gap-3">
          <DatePicker label={t('workCompletion.qualityControlDate')} value={qualityControlDate} onDateChange={setQualityControlDate} />
          {validator && (
            <p className="text-xs">
              <UserStampBadge label={t('workCompletion.validatedBy')} userId={validator} date={text(quotation.QualityControlEntry) || null} />
            </p>
          )}
          <DatePicker label={t('workCompletion.workReceiptDate')} value={workReceiptDate} onDateChange={setWorkReceiptDate} />
          <DatePicker label={t('workCompletion.warrantyEndDate')} value={warrantyEndDate} onDateChange={setWarrantyEndDate} />
          <TextArea label={t('workCompletion.observation')} rows={3} value={observation} onChange={(v) => setObservation(v ?? '')} />
        </div>
        <div className="mt-4 flex justify-end gap-2">
          <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>
            {t('workCompletion.cancel')}
          </button>
          <button
            type="button"
            className="btn btn-primary btn-sm"
            data-work-completion-confirm
            onClick={() =>
              onConfirm({
                qualityControlDate: orNull(qualityControlDate),
                workReceiptDate: orNull(workReceiptDate),
                warrantyEndDate: orNull(warrantyEndDate),
                observation: orNull(observation),
              })
            }
          >
            {t('workCompletion.confirm')}
          </button>
        </div>
      </div>
    </>
  );
}
