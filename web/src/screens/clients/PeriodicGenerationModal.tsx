import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { ContractCombobox } from '../../kit/search/ContractCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { ClientModalFrame } from './ClientModalFrame';

export interface PeriodicGenerationModalProps {
  onClose: () => void;
  clientId?: string;
}

const chosen = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : value === null || value === undefined || value === '' ? null : String(value));

/**
 * The periodic planning dialog: the period, the company (for every client) or the contract
 * (for one client), and what the appointments would carry. The generation itself is not
 * provided by the server yet: "Planifier" says so after its confirmation and sends nothing.
 */
export function PeriodicGenerationModal({ onClose, clientId }: PeriodicGenerationModalProps) {
  const { t } = useTranslation('planningSheet');
  const title = t('periodic.title');
  const [agencyId, setAgencyId] = useState<string | null>(null);
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const [contractId, setContractId] = useState<string | null>(null);
  const [interventionTypeId, setInterventionTypeId] = useState<string | null>(null);
  const [reasonId, setReasonId] = useState<string | null>(null);
  const [technicianId, setTechnicianId] = useState<string | null>(null);
  const [stateId, setStateId] = useState<string | null>(null);
  const [confirmed, setConfirmed] = useState(false);
  const contractScope = useMemo(() => (clientId ? [{ Rule: { 'siteClient.ClientId': clientId } }] : null), [clientId]);
  const canPlan = from !== '' && to !== '' && (Boolean(clientId) || agencyId !== null);

  const plan = async () => {
    if (!(await notify.confirm(t('periodic.confirm'), { title }))) return;
    handleUcaOutcome({ outcome: 'not-implemented' }, { label: title });
    onClose();
  };

  return (
    <ClientModalFrame
      title={title}
      closeLabel={t('periodic.close')}
      onClose={onClose}
      testId="periodic-generation-modal"
      footer={
        <button type="button" className="btn btn-primary btn-sm" disabled={!canPlan} onClick={() => void plan()}>
          {t('periodic.plan')}
        </button>
      }
    >
      <p className="mb-3 text-sm opacity-80">{clientId ? t('periodic.forClient') : t('periodic.forAll')}</p>
      <div className="grid grid-cols-2 gap-3">
        {!clientId && (
          <div className="col-span-2">
            <AgencyCombobox label={t('periodic.agency')} value={agencyId} onChange={(v) => setAgencyId(chosen(v))} allowClear={false} />
          </div>
        )}
        <DatePicker label={t('periodic.from')} value={from} onDateChange={setFrom} />
        <DatePicker label={t('periodic.to')} value={to} onDateChange={setTo} />
        {clientId && (
          <div className="col-span-2">
            <ContractCombobox label={t('periodic.contract')} value={contractId} onChange={(v) => setContractId(chosen(v))} queryConditions={contractScope} labelField="ContractNumber" />
          </div>
        )}
        <SmartCombobox label={t('periodic.interventionType')} storeName="interventionType" value={interventionTypeId} onChange={(v) => setInterventionTypeId(chosen(v))} />
        <SmartCombobox label={t('periodic.reason')} storeName="interventionReason" value={reasonId} onChange={(v) => setReasonId(chosen(v))} />
        <TechnicianCombobox label={t('periodic.technician')} value={technicianId} onChange={(v) => setTechnicianId(chosen(v))} />
        <SmartCombobox label={t('periodic.state')} storeName="appointmentState" value={stateId} onChange={(v) => setStateId(chosen(v))} />
        <Checkbox label={t('periodic.confirmed')} checked={confirmed} onChange={setConfirmed} />
      </div>
    </ClientModalFrame>
  );
}
