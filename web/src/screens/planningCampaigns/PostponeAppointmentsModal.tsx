import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { ClientCombobox } from '../../kit/search/ClientCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { ClientModalFrame } from '../clients/ClientModalFrame';

export const POSTPONE_MODES = ['reportTo', 'spreadFrom'] as const;
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/** Moves appointments not validated nor sent back by the mobile, and/or replaces a technician. */
export function PostponeAppointmentsModal({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation('planningSheet');
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const [client, setClient] = useState<string | null>(null);
  const [technician, setTechnician] = useState<string | null>(null);
  const [residence, setResidence] = useState<string | null>(null);
  const [types, setTypes] = useState<string[]>([]);
  const [mode, setMode] = useState<string>('reportTo');
  const [target, setTarget] = useState('');
  const [replacement, setReplacement] = useState<string | null>(null);
  const title = t('postpone.title');
  const canPostpone = from !== '' && (target !== '' || replacement !== null);
  const postpone = async () => {
    if (!(await notify.confirm(t('postpone.confirm'), { title }))) return;
    handleUcaOutcome({ outcome: 'not-implemented' }, { label: title });
    onClose();
  };
  return (
    <ClientModalFrame
      title={title}
      closeLabel={t('postpone.close')}
      onClose={onClose}
      testId="postpone-appointments-modal"
      footer={
        <button type="button" className="btn btn-primary btn-sm" disabled={!canPostpone} onClick={() => void postpone()} data-postpone>
          {t('postpone.postpone')}
        </button>
      }
    >
      <div className="grid grid-cols-2 gap-3">
        <p className="col-span-2 text-sm opacity-70">{t('postpone.hint')}</p>
        <DatePicker label={t('postpone.from')} value={from} onDateChange={(d) => setFrom(d ?? '')} />
        <DatePicker label={t('postpone.to')} value={to} onDateChange={(d) => setTo(d ?? '')} />
        <ClientCombobox label={t('postpone.client')} value={client} onChange={(v) => setClient(idOf(v))} />
        <TechnicianCombobox label={t('postpone.technician')} value={technician} onChange={(v) => setTechnician(idOf(v))} />
        <SmartCombobox label={t('postpone.residence')} storeName="residence" labelField="Name" value={residence} onChange={(v) => setResidence(idOf(v))} />
        <SmartCombobox label={t('postpone.interventionTypes')} storeName="interventionType" multiSelect values={types} onValuesChange={(v) => setTypes(v.map(String))} />
        <SmartCombobox label={t('postpone.mode')} options={POSTPONE_MODES.map((m) => ({ value: m, label: t(`postpone.modes.${m}`) }))} value={mode} allowClear={false} onChange={(v) => setMode(typeof v === 'string' && v ? v : 'reportTo')} />
        <DatePicker label={t('postpone.targetDate')} value={target} onDateChange={(d) => setTarget(d ?? '')} />
        <TechnicianCombobox label={t('postpone.replacement')} value={replacement} onChange={(v) => setReplacement(idOf(v))} />
      </div>
    </ClientModalFrame>
  );
}
