// The history tables of a site: the client history's column sets and filters, scoped by the
// documents of the site's client-at-site links, with the site's own measurements table.
import { col } from '../../modules/tables/server/col';
import { serverTableConfig } from '../../modules/tables/server/serverTableConfig';
import type { SwitchTableConfig } from '../../modules/tables/server/SwitchTableConfig';
import { CLIENT_HISTORY_COLUMNS, CLIENT_HISTORY_FILTERS } from '../clients/clientHistoryTables';
import * as coreOps from '../../modules/installedBase/coreOps';

const bySite = (siteId: string | undefined) => (siteId ? [coreOps.rule('siteClient.SiteId', siteId)] : undefined);

const table = (id: string, labelKey: string, entity: string, catalogueEntity: string, set: string) =>
  serverTableConfig<string | undefined>({
    id,
    labelKey,
    entity,
    table: { entity: catalogueEntity, columns: CLIENT_HISTORY_COLUMNS[set]! },
    buildScope: bySite,
    filterSpecs: CLIENT_HISTORY_FILTERS[set] ?? [],
  });

export const SITE_HISTORY_TABLES: readonly SwitchTableConfig<string | undefined>[] = [
  table('appointments', 'history.tabs.appointments', 'appointment', 'Appointment', 'interventions'),
  table('calls', 'history.tabs.calls', 'call', 'Call', 'appels'),
  serverTableConfig<string | undefined>({
    id: 'measurements',
    labelKey: 'history.tabs.measurements',
    entity: 'measurement',
    table: {
      entity: 'Measurement',
      columns: [
        col('Date', 'date', 100),
        col('TechnicianId', 'text', 130, { sortField: 'technician.Name' }),
        col('MeasurementDeviceId', 'text', 150),
        col('AppointmentId', 'number', 100, { align: 'left' }),
        col('Entered', 'boolean', 80, { align: 'center' }),
      ],
    },
    buildScope: bySite,
    filterSpecs: [],
  }),
  table('quotations', 'history.tabs.quotations', 'quotation', 'Quotation', 'devis'),
  table('invoices', 'history.tabs.invoices', 'invoice', 'Invoice', 'factures'),
  table('deliveryNotes', 'history.tabs.deliveryNotes', 'deliveryNote', 'DeliveryNote', 'bl'),
  table('movements', 'history.tabs.movements', 'movement', 'Movement', 'mouvements'),
  table('purchases', 'history.tabs.purchases', 'purchase', 'Purchase', 'achats'),
];
