import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { NS, text } from './collectiveShared';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

/** What the server's duplication takes, in this order. */
export interface DuplicatePayload {
  startDate: string | null;
  durationMonths: number;
  endDate: string | null;
  includeServices: boolean;
  includeSchedules: boolean;
  includeInterventions: boolean;
  includePriceList: boolean;
}

export interface CollectiveContractDuplicateModalProps {
  contract: EntityRecord;
  onConfirm: (payload: DuplicatePayload) => void;
  onClose: () => void;
}

const day = (v: string) => (v.length >= 10 ? v.slice(0, 10) : '');

/**
 * The copy's period and what it takes from the contract. The end follows start and duration
 * (and stays editable); the schedules come only with the services.
 */
export function CollectiveContractDuplicateModal({ contract, onConfirm, onClose }: CollectiveContractDuplicateModalProps) {
  const { t } = useTranslation(NS);
  const [start, setStart] = useState('');
  const [duration, setDuration] = useState<number | undefined>(undefined);
  const [end, setEnd] = useState('');
  const [services, setServices] = useState(false);
  const [schedules, setSchedules] = useState(false);
  const [interventions, setInterventions] = useState(false);
  const [priceList, setPriceList] = useState(false);
  useEffect(() => {
    if (start !== '' && duration !== undefined) setEnd(coreOps.computeContractEndDate(day(start), duration));
  }, [start, duration]);
  const valid = coreOps.isValidContractDuration(duration ?? null);
  const confirm = () =>
    onConfirm({
      startDate: day(start) || null,
      durationMonths: duration ?? 0,
      endDate: day(end) || null,
      includeServices: services,
      includeSchedules: schedules,
      includeInterventions: interventions,
      includePriceList: priceList,
    });
  return (
    <ClientModalFrame
      title={t('duplicate.modalTitle')}
      closeLabel={t('common.cancel')}
      onClose={onClose}
      testId="collective-duplicate-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!valid} onClick={confirm}>
            {t('duplicate.confirm')}
          </button>
        </>
      }
    >
      <p className="mb-3 text-sm font-semibold">{[text(contract.CollectiveContractNumber), text(contract.CollectiveContractName)].join(' ')}</p>
      <div className="grid grid-cols-3 gap-3">
        <DatePicker label={t('duplicate.startDate')} value={start} onDateChange={setStart} />
        <NumberInput label={t('duplicate.durationMonths')} value={duration} onChange={(v) => setDuration(typeof v === 'number' ? v : undefined)} min={1} suffix={t('suffix.months')} />
        <DatePicker label={t('duplicate.endDate')} value={end} onDateChange={setEnd} />
      </div>
      <div className="mt-4 grid grid-cols-2 gap-2">
        <Checkbox
          label={t('duplicate.includeServices')}
          checked={services}
          onChange={(v) => {
            setServices(v);
            if (!v) setSchedules(false);
          }}
        />
        <Checkbox label={t('duplicate.includeSchedules')} checked={schedules} onChange={setSchedules} readOnly={!services} />
        <Checkbox label={t('duplicate.includeInterventions')} checked={interventions} onChange={setInterventions} />
        <Checkbox label={t('duplicate.includePriceList')} checked={priceList} onChange={setPriceList} />
      </div>
    </ClientModalFrame>
  );
}
