import { AlertTriangle, Check, User } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { entityPersonName } from './entityPersonName';
import { hexToRgba } from '../colors/hexToRgba';
import { useFieldLabeler } from '../form/useFieldLabeler';
import { appointmentCardColor } from './appointmentCardColor';
import type { CardDragProps } from './CardDragProps';
import { formatCardDuration } from './formatCardDuration';
import { GenericCard } from './GenericCard';

export interface AppointmentCardProps extends CardDragProps {
  appointment: EntityRecord;
  onAdd?: (appointment: EntityRecord) => void;
  onDoubleClick?: (appointment: EntityRecord) => void;
}

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const text = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim());

/** An appointment waiting to be planned, in its intervention type's colour. */
export function AppointmentCard({ appointment, isDraggable = true, onAdd, onDoubleClick, ...frame }: AppointmentCardProps) {
  const { t } = useTranslation('planning');
  const type = useStoreItem(getStoreByName('interventionType'), idOf(appointment.InterventionTypeId));
  const link = useStoreItem(getStoreByName('siteClient'), idOf(appointment.SiteClientId));
  const client = useStoreItem(getStoreByName('client'), idOf(link?.ClientId));
  const legal = useStoreItem(getStoreByName('legalEntity'), idOf(client?.LegalEntityId));
  const physical = useStoreItem(getStoreByName('physicalEntity'), idOf(client?.PhysicalEntityId));

  const color = appointmentCardColor(type?.Color);
  const title = entityPersonName(legal, physical) || text(appointment.InterventionReason) || text(appointment.AppointmentNumber);
  const label = useFieldLabeler('appointment');
  const duration = formatCardDuration(typeof appointment.Duration === 'string' ? appointment.Duration : null);

  return (
    <GenericCard
      {...frame}
      isDraggable={isDraggable}
      style={{ backgroundColor: hexToRgba(color, 0.25) ?? undefined, borderColor: color, borderWidth: 2, ...frame.style }}
      onAdd={onAdd ? () => onAdd(appointment) : undefined}
      onDoubleClick={onDoubleClick ? () => onDoubleClick(appointment) : undefined}
      addButtonTitle={t('card.schedule')}
      data-appointment-id={String(appointment.Id ?? '')}
      data-draggable={isDraggable ? 'true' : 'false'}
    >
      <div className="flex items-center gap-1.5">
        <User className="size-3.5 shrink-0" aria-hidden />
        <span className="font-bold truncate flex-1" data-card-title>
          {title}
        </span>
        {appointment.Urgent === true && (
          <span className="badge badge-error badge-xs gap-0.5" title={label('Urgent')} data-badge="urgent">
            <AlertTriangle className="size-3" aria-hidden />
          </span>
        )}
        {appointment.Confirmed === true && (
          <span className="badge badge-success badge-xs gap-0.5" title={label('Confirmed')} data-badge="confirmed">
            <Check className="size-3" aria-hidden />
          </span>
        )}
      </div>
      <div className="text-xs opacity-70">{text(appointment.AppointmentNumber) || '—'}</div>
      {text(appointment.InterventionReason) !== '' && <div className="text-xs line-clamp-2">{text(appointment.InterventionReason)}</div>}
      <div className="flex items-center justify-between mt-1 text-xs">
        <span data-card-duration>{duration ?? t('card.noDuration')}</span>
        {appointment.Pending === true ? (
          <span className="badge badge-warning badge-sm" data-status="pending">
            {label('Pending')}
          </span>
        ) : appointment.Confirmed === true ? (
          <span className="badge badge-success badge-sm" data-status="confirmed">
            {label('Confirmed')}
          </span>
        ) : (
          <span className="badge badge-ghost badge-sm" data-status="new">
            {t('card.statusNew')}
          </span>
        )}
      </div>
    </GenericCard>
  );
}
