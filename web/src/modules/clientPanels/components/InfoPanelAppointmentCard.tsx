import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { EntityLabel } from '../../../kit/search/EntityLabel';
import { cardDate, cardDuration, cardTime } from '../utils/cardText';
import { CardField, CardFields } from './CardField';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

/** A coming appointment of the client at the site. */
export function InfoPanelAppointmentCard({ rdv }: { rdv: EntityRecord }) {
  const { t } = useTranslation('clientSheet');
  const slot = useStoreItem(getStoreByName('timeSlot'), textOf(rdv.TimeSlotId));
  const state = useStoreItem(getStoreByName('appointmentState'), textOf(rdv.AppointmentStateId));
  const slotLabel = textOf(slot?.Label);
  const stateLabel = textOf(state?.Label);
  const duration = cardDuration(rdv.Duration);
  const reason = textOf(rdv.InterventionReason);
  const comment = textOf(rdv.AppointmentComment);
  return (
    <div className="flex flex-col gap-1 rounded-md border border-base-300 bg-base-100 p-2" data-card="appointment" data-card-id={String(rdv.Id)}>
      <div className="flex flex-wrap items-center gap-2 text-sm">
        <span className="font-semibold">{textOf(rdv.AppointmentNumber) ?? (typeof rdv.AppointmentNumber === 'number' ? String(rdv.AppointmentNumber) : '—')}</span>
        <span className="font-mono" data-card-date>{cardDate(rdv.StartDatetime)}</span>
        <span className="font-mono" data-card-time>{cardTime(rdv.StartDatetime)}</span>
        {slotLabel && <span className="italic">({slotLabel})</span>}
        <span className="badge badge-sm">
          <EntityLabel storeName="interventionType" id={textOf(rdv.InterventionTypeId)} labelField="Label" />
        </span>
        {stateLabel && <span className="badge badge-outline badge-sm ml-auto">{stateLabel}</span>}
      </div>
      <CardFields>
        {[
          <CardField key="t" label={t('infoPanel.cards.technician')} value={<EntityLabel storeName="technician" id={textOf(rdv.TechnicianId)} labelField="Name" />} />,
          reason ? <CardField key="r" label={t('infoPanel.cards.reason')} value={reason} /> : null,
          duration ? <CardField key="d" label={t('infoPanel.cards.duration')} value={duration} mono /> : null,
        ]}
      </CardFields>
      {comment && <p className="truncate text-xs italic">{comment}</p>}
    </div>
  );
}
