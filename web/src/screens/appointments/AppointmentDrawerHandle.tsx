import { ChevronDown, ChevronUp } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { drawerHandleName } from '../../kit/entitySheet/drawerHandleName';
import type { DrawerHandleProps } from '../../kit/entitySheet/SheetBottomDrawerConfig';
import { ClientNameCell } from '../../modules/tables/cells/ClientNameCell';
import { formatMoney } from '../../utils/formatMoney';

const amount = (v: unknown) => (typeof v === 'number' ? v : 0);
const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);

/** The lines drawer's handle: the client and the intervention type, the banner's actions when covered, "Réglée" and the totals. */
export function AppointmentDrawerHandle({ appointment, handle }: { appointment: EntityRecord; handle: DrawerHandleProps }) {
  const { t, i18n } = useTranslation('appointmentSheet');
  const link = useStoreItem(getStoreByName('siteClient'), textOf(appointment.SiteClientId));
  const type = useStoreItem(getStoreByName('interventionType'), textOf(appointment.InterventionTypeId));
  const clientId = textOf(link?.ClientId);
  const totals: [string, unknown][] = [
    ['drawer.totalHT', appointment.TotalAmountWithoutTax],
    ['drawer.totalVAT', appointment.Vat],
    ['drawer.totalTTC', appointment.TotalAmountIncludingTax],
  ];
  return (
    <div className="flex h-full cursor-row-resize items-center gap-4 px-4" onMouseDown={handle.onDragStart} data-appointment-drawer-handle>
      <div className="flex min-w-[6rem] flex-col">
        <span className="truncate font-semibold" data-handle-name>
          {clientId ? <ClientNameCell clientId={clientId} /> : drawerHandleName(null, appointment.AppointmentNumber, t('drawer.newAppointment'))}
        </span>
        <span className="truncate text-xs text-base-content/60" data-handle-type>{textOf(type?.Label) ?? t('drawer.typeUndefined')}</span>
      </div>
      <div className="flex-1" onMouseDown={(e) => e.stopPropagation()}>
        {handle.bannerActions}
      </div>
      <button type="button" className="btn btn-ghost btn-sm" onMouseDown={(e) => e.stopPropagation()} onClick={handle.toggle} aria-label={t('lines.sectionTitle')} data-drawer-toggle>
        {handle.isOpen ? <ChevronDown className="h-4 w-4" /> : <ChevronUp className="h-4 w-4" />}
      </button>
      {appointment.Paid === true && <span className="badge badge-success">{t('drawer.paid')}</span>}
      {totals.map(([key, value]) => (
        <div key={key} className="flex flex-col items-end" data-handle-total={key}>
          <span className="text-[0.65rem] text-base-content/60">{t(key)}</span>
          <span className="font-bold">{formatMoney(amount(value), 'EUR', i18n.language)}</span>
        </div>
      ))}
    </div>
  );
}
