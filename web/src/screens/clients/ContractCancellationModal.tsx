import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { ClientModalFrame } from './ClientModalFrame';
import * as coreOps from '../../modules/clientPanels/coreOps';

export interface ContractCancellationModalProps {
  isOpen: boolean;
  isContractActive: boolean;
  onConfirm: (date: string, reasonId: string | null) => void;
  onClose: () => void;
}

/**
 * Asks for the cancellation date (today at first) and reason of a contract. It warns that a
 * contract cancelled while active stays active; it changes nothing itself.
 */
export function ContractCancellationModal({ isOpen, isContractActive, onConfirm, onClose }: ContractCancellationModalProps) {
  if (!isOpen) return null;
  return <CancellationBody isContractActive={isContractActive} onConfirm={onConfirm} onClose={onClose} />;
}

// Mounted for each opening, so the date and reason start afresh every time.
function CancellationBody({ isContractActive, onConfirm, onClose }: Omit<ContractCancellationModalProps, 'isOpen'>) {
  const { t } = useTranslation('contractSheet');
  const [date, setDate] = useState<string>(() => coreOps.todayIso());
  const [reason, setReason] = useState<string | null>(null);
  return (
    <ClientModalFrame
      title={t('cancellation.title')}
      closeLabel={t('cancellation.cancel')}
      onClose={onClose}
      widthClass="w-[28rem]"
      testId="contract-cancellation"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('cancellation.cancel')}
          </button>
          <button type="button" className="btn btn-error btn-sm" disabled={date === ''} onClick={() => onConfirm(date, reason)}>
            {t('cancellation.confirm')}
          </button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        {isContractActive && (
          <div role="alert" className="alert alert-warning py-2 text-sm">
            {t('cancellation.stillActive')}
          </div>
        )}
        <SmartCombobox
          label={t('cancellation.reason')}
          storeName="cancellationReason"
          value={reason}
          onChange={(v) => setReason(typeof v === 'string' && v !== '' ? v : null)}
        />
        <DatePicker label={t('cancellation.date')} value={date} onDateChange={(d) => setDate(d ?? '')} />
      </div>
    </ClientModalFrame>
  );
}
