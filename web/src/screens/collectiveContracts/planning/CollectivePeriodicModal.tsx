import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { notify } from '../../../kit/dialogs/notify';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { handleUcaOutcome } from '../../../kit/outcome/handleUcaOutcome';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../../kit/search/TechnicianCombobox';
import { ClientModalFrame } from '../../clients/ClientModalFrame';
import { chosenId } from './chosenId';

/**
 * The periodic planning of one or every collective contract over a period. The planning itself
 * is not provided by the server yet: "Planifier" says so after its confirmation and sends nothing.
 */
export function CollectivePeriodicModal({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation('planningSheet');
  const title = t('generationModals.collectivePeriodicTitle');
  const [contractId, setContractId] = useState<string | null>(null);
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const [typeId, setTypeId] = useState<string | null>(null);
  const [reasonId, setReasonId] = useState<string | null>(null);
  const [technicianId, setTechnicianId] = useState<string | null>(null);
  const [stateId, setStateId] = useState<string | null>(null);
  const [confirmed, setConfirmed] = useState(false);
  const plan = async () => {
    if (!(await notify.confirm(t('generationModals.confirm'), { title }))) return;
    handleUcaOutcome({ outcome: 'not-implemented' }, { label: title });
    onClose();
  };
  return (
    <ClientModalFrame
      title={title}
      closeLabel={t('generationModals.close')}
      onClose={onClose}
      widthClass="w-[34rem]"
      testId="collective-periodic-modal"
      footer={
        <button type="button" className="btn btn-primary btn-sm" disabled={from === '' || to === ''} onClick={() => void plan()}>
          {t('generationModals.generate')}
        </button>
      }
    >
      <p className="mb-3 text-sm opacity-80">{contractId ? t('generationModals.forCollective') : t('generationModals.forAllCollectives')}</p>
      <div className="grid grid-cols-2 gap-3">
        <div className="col-span-2">
          <SmartCombobox label={t('generationModals.collectiveContract')} storeName="collectiveContract" labelField="CollectiveContractName" value={contractId} onChange={(v) => setContractId(chosenId(v))} />
        </div>
        <DatePicker label={t('generationModals.periodStart')} value={from} onDateChange={setFrom} />
        <DatePicker label={t('generationModals.periodEnd')} value={to} onDateChange={setTo} />
        <SmartCombobox label={t('generationModals.interventionType')} storeName="interventionType" value={typeId} onChange={(v) => setTypeId(chosenId(v))} />
        <SmartCombobox label={t('generationModals.reason')} storeName="interventionReason" value={reasonId} onChange={(v) => setReasonId(chosenId(v))} />
        <TechnicianCombobox label={t('generationModals.technician')} value={technicianId} onChange={(v) => setTechnicianId(chosenId(v))} />
        <SmartCombobox label={t('generationModals.appointmentState')} storeName="appointmentState" value={stateId} onChange={(v) => setStateId(chosenId(v))} />
        <Checkbox label={t('generationModals.confirmed')} checked={confirmed} onChange={setConfirmed} />
      </div>
    </ClientModalFrame>
  );
}
