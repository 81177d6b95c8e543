import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { parameterValue } from '../../kit/form/parameterValue';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import type { DuplicateRequest } from '../../modules/planning/utils/appointmentActions';
import * as coreOps from '../../modules/appointments/coreOps';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v.trim() : null);

/** Today's local calendar date, "YYYY-MM-DD". */
export function localToday(): string {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

/** "Dupliquer le RDV": the working days of a range, what the copies change, and whether lines and links come along. */
export function AppointmentDuplicateModal({ source, onConfirm, onClose }: { source: EntityRecord; onConfirm: (request: DuplicateRequest) => void; onClose: () => void }) {
  const { t } = useTranslation('appointmentSheet');
  const labelOf = useFieldLabeler('appointment');
  const initial = textOf(source.StartDatetime)?.slice(0, 10) ?? localToday();
  const [from, setFrom] = useState(initial);
  const [to, setTo] = useState(initial);
  const [typeId, setTypeId] = useState<string | null>(textOf(source.InterventionTypeId));
  const [reason, setReason] = useState<string | null>(textOf(source.InterventionReason));
  const [technicianId, setTechnicianId] = useState<string | null>(null);
  const [stateId, setStateId] = useState<string | null>(null);
  const [hour, setHour] = useState('');
  const [duration, setDuration] = useState('');
  const [comment, setComment] = useState('');
  const [copyLines, setCopyLines] = useState(false);
  const [link, setLink] = useState(false);
  const result = useMemo(
    () => coreOps.appointmentDuplicateDates(from, to, parameterValue('saturdayAppointment') === true, parameterValue('sundayAppointment') === true),
    [from, to],
  );
  const count = result.dates.length;
  const canConfirm = !result.endBeforeStart && count > 0;
  const confirm = () =>
    onConfirm({
      dates: result.dates,
      interventionTypeId: typeId,
      reason: textOf(reason),
      technicianId,
      appointmentStateId: stateId,
      hour: textOf(hour),
      duration: textOf(duration),
      comment: textOf(comment),
      copyLines,
      linkAppointments: link,
    });
  return (
    <ClientModalFrame
      title={t('duplicateModal.title', { number: String(source.AppointmentNumber ?? '') })}
      closeLabel={t('modal.cancel')}
      onClose={onClose}
      testId="appointment-duplicate-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('modal.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!canConfirm} onClick={confirm} data-duplicate-confirm>
            {t('duplicateModal.confirm')}
          </button>
        </>
      }
    >
      <div className="grid grid-cols-2 gap-3">
        <DatePicker label={t('duplicateModal.startDate')} value={from} onDateChange={setFrom} />
        <DatePicker label={t('duplicateModal.endDate')} value={to} onDateChange={setTo} />
        <div className="col-span-2 text-sm" data-duplicate-count>
          {result.endBeforeStart ? (
            <span className="text-error">{t('duplicateModal.endBeforeStart')}</span>
          ) : (
            <span>{t('duplicateModal.count', { count })}</span>
          )}
          {result.warning && <p className="text-warning" data-duplicate-warning>{t('duplicateModal.warning', { count })}</p>}
        </div>
        <SmartCombobox label={labelOf('InterventionTypeId')} storeName="interventionType" value={typeId} onChange={(v) => setTypeId(textOf(v))} />
        <SmartCombobox label={labelOf('InterventionReason')} storeName="interventionReason" freeText value={reason} onChange={(v) => setReason(typeof v === 'string' ? v : null)} />
        <TechnicianCombobox label={labelOf('TechnicianId')} value={technicianId} onChange={(v) => setTechnicianId(textOf(v))} />
        <SmartCombobox label={labelOf('AppointmentStateId')} storeName="appointmentState" value={stateId} onChange={(v) => setStateId(textOf(v))} />
        <TextInput label={t('duplicateModal.hour')} type="time" value={hour} onChange={(v) => setHour(v ?? '')} placeholder={t('duplicateModal.inherited')} />
        <TextInput label={labelOf('Duration')} type="time" value={duration} onChange={(v) => setDuration(v ?? '')} placeholder={t('duplicateModal.inherited')} />
        <div className="col-span-2">
          <TextArea label={labelOf('AppointmentComment')} rows={2} value={comment} onChange={(v) => setComment(String(v ?? ''))} />
        </div>
        <Checkbox label={t('duplicateModal.copyLines')} checked={copyLines} onChange={setCopyLines} />
        <Checkbox label={t('duplicateModal.linkAppointments')} checked={link} onChange={setLink} />
      </div>
    </ClientModalFrame>
  );
}
