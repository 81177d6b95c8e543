import { CalendarCheck } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import { currencyCellTemplate } from '../../modules/tables/cells/currencyCellTemplate';
import { dateCellTemplate } from '../../modules/tables/cells/dateCellTemplate';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { col } from '../../modules/tables/server/col';
import { useServerTableData } from '../../modules/tables/server/useServerTableData';

const CATALOGUE: ListCatalog = {
  entity: 'appointment',
  columns: [
    col('AppointmentNumber', 'text', 110),
    col('StartDatetime', 'date', 110, { align: 'center', cellTemplate: dateCellTemplate }),
    col('TimeSlotId', 'text', 110, { relation: { targetStore: 'timeSlot' } }),
    col('TechnicianId', 'text', 140, { relation: { targetStore: 'technician' } }),
    col('SiteClientId', 'text', 160, { relation: { targetStore: 'siteClient' } }),
    col('InterventionReason', 'text', 140),
    col('AppointmentStateId', 'text', 120, { relation: { targetStore: 'appointmentState' } }),
    col('TotalAmountIncludingTax', 'currency', 110, { cellTemplate: currencyCellTemplate }),
  ],
};
CATALOGUE.defaultView = { columns: CATALOGUE.columns.map((c) => c.key) };

/** The appointments a campaign generated, paged by the server; one opens on a double or middle click. */
export function PlanningAppointmentsTab({ planningId }: { planningId: string }) {
  const { t } = useTranslation('planningSheet');
  const planning = useStoreItem(getStoreByName('planning')!, planningId);
  const scope = useMemo(() => [{ Rule: { PlanningId: planningId } }], [planningId]);
  const table = useServerTableData('appointment', CATALOGUE, scope, []);
  const count = (v: unknown) => (typeof v === 'number' ? v : 0);
  return (
    <div className="flex h-full min-h-0 flex-col p-2" data-planning-appointments={planningId}>
      <GenericTable
        {...table}
        onRowMiddleClick={table.onRowDoubleClick}
        sectionTitle={t('appointments.title', { generated: count(planning?.GeneratedAppointmentsCount), total: count(planning?.TotalAppointmentSelection) })}
        sectionIcon={<CalendarCheck className="size-4" aria-hidden />}
        compact
      />
    </div>
  );
}
