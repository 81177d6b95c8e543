import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { BulkUnavailabilityParams } from '../../core/types/planning';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import * as coreOps from '../../modules/appointments/coreOps';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v.trim() : null);


// "Tous les jours", then Monday to Saturday and Sunday (weekdays 1 to 6 and 0).
const DAYS = ['all', 1, 2, 3, 4, 5, 6, 0] as const;

/** "Créer des indisponibilités": technicians, a range of dates and a weekday, a slot and a reason. */
export function CreateBulkUnavailabilitiesModal({
  initialTechnicianIds,
  initialStartDate,
  onConfirm,
  onClose,
}: {
  initialTechnicianIds: readonly string[];
  initialStartDate: string | null;
  onConfirm: (params: BulkUnavailabilityParams) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation('appointmentSheet');
  const labelOf = useFieldLabeler('technicianUnavailability');
  const [technicianIds, setTechnicianIds] = useState<string[]>([...initialTechnicianIds]);
  const [startDate, setStartDate] = useState<string>(initialStartDate ?? '');
  const [endDate, setEndDate] = useState<string>('');
  const [day, setDay] = useState<(typeof DAYS)[number]>('all');
  const [timeSlotId, setTimeSlotId] = useState<string | null>(null);
  const [reasonId, setReasonId] = useState<string | null>(null);
  const [hour, setHour] = useState('');
  const [endHour, setEndHour] = useState('');
  const [comment, setComment] = useState('');
  const params: BulkUnavailabilityParams = {
    technicianIds,
    startDate: textOf(startDate),
    endDate: textOf(endDate),
    dayOfWeek: day === 'all' ? null : day,
    timeSlotId,
    unavailabilityReasonId: reasonId,
    hour: textOf(hour),
    endHour: textOf(endHour),
    comment: textOf(comment),
  };
  const key = JSON.stringify(params);
  const { complete, count } = useMemo(
    () => ({ complete: coreOps.canCreateBulkUnavailabilities(params), count: coreOps.countBulkUnavailabilities(params) }),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [key],
  );
  const required = (missing: boolean) => (missing ? <p className="mt-1 text-xs text-error">{t('bulkUnavailability.required')}</p> : null);
  const chooseSlot = (value: unknown) => {
    const id = textOf(value);
    setTimeSlotId(id);
    const slot = id ? getStoreByName('timeSlot')?.getById(id) : undefined;
    setHour(textOf(slot?.StartHour)?.slice(0, 5) ?? '');
    setEndHour(textOf(slot?.EndHour)?.slice(0, 5) ?? '');
  };
  const dayOptions = DAYS.map((d) => ({ value: String(d), label: t(`bulkUnavailability.days.${d}`) }));
  return (
    <ClientModalFrame
      title={t('bulkUnavailability.title')}
      closeLabel={t('modal.cancel')}
      onClose={onClose}
      testId="bulk-unavailabilities-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('modal.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!complete || count <= 0} onClick={() => onConfirm(params)} data-bulk-confirm>
            {t('bulkUnavailability.confirm')}
          </button>
        </>
      }
    >
      <div className="grid grid-cols-2 gap-3">
        <div className="col-span-2" data-bulk-field="technicians">
          <TechnicianCombobox label={t('bulkUnavailability.technicians')} multiSelect values={technicianIds} onValuesChange={(v) => setTechnicianIds(v.map(String).filter((x) => x !== ''))} />
          {required(technicianIds.length === 0)}
        </div>
        <div data-bulk-field="startDate">
          <DatePicker label={t('bulkUnavailability.startDate')} value={startDate} onDateChange={setStartDate} />
          {required(startDate === '')}
        </div>
        <div data-bulk-field="endDate">
          <DatePicker label={t('bulkUnavailability.endDate')} value={endDate} onDateChange={setEndDate} />
          {required(endDate === '')}
        </div>
        <div data-bulk-field="days">
          <SmartCombobox label={t('bulkUnavailability.days.label')} options={dayOptions} value={String(day)} allowClear={false} onChange={(v) => setDay(v === 'all' || v === null || v === undefined ? 'all' : (Number(v) as (typeof DAYS)[number]))} />
        </div>
        <div data-bulk-field="timeSlot">
          <SmartCombobox label={labelOf('TimeSlotId')} storeName="timeSlot" value={timeSlotId} onChange={chooseSlot} />
          {required(timeSlotId === null)}
        </div>
        <div data-bulk-field="reason">
          <SmartCombobox label={labelOf('UnavailabilityReasonId')} storeName="unavailabilityReason" value={reasonId} onChange={(v) => setReasonId(textOf(v))} />
          {required(reasonId === null)}
        </div>
        <div />
        <TextInput label={t('bulkUnavailability.hour')} type="time" value={hour} onChange={(v) => setHour(v ?? '')} />
        <TextInput label={t('bulkUnavailability.endHour')} type="time" value={endHour} onChange={(v) => setEndHour(v ?? '')} />
        <div className="col-span-2">
          <TextArea label={labelOf('Comment')} rows={3} value={comment} onChange={(v) => setComment(String(v ?? ''))} />
        </div>
        {complete && count > 0 && (
          <p className="col-span-2 text-sm" data-bulk-count>
            {t('bulkUnavailability.count', { count })}
          </p>
        )}
      </div>
    </ClientModalFrame>
  );
}
