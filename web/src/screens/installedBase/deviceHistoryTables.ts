// The history tables of a device: its parts, the parts of devices of its brand and type, its
// interventions and its measurements, each a read-only server table.
import type { FilterNode, FilterValue } from '../../core/types/sales';
import { historyFilter as f } from '../../modules/tables/server/articleHistory/historyFilterSpecs';
import { col } from '../../modules/tables/server/col';
import { serverTableConfig } from '../../modules/tables/server/serverTableConfig';
import type { SwitchTableConfig } from '../../modules/tables/server/SwitchTableConfig';
import * as coreOps from '../../modules/installedBase/coreOps';

/** The device a history is scoped on, with the brand and type its cached record has. */
export interface DeviceScope {
  id: string;
  brandId: string | null;
  typeId: string | null;
}

const bool = (key: string, width: number) => col(key, 'boolean', width, { align: 'center' });
const fk = (key: string, width: number, sortField: string) => col(key, 'text', width, { sortField });
const COMPARISONS = ['=', '>', '<', '>=', '<='] as const;
const number = (key: string, field: string) => ({ ...f.number(key, field), operators: [...COMPARISONS] });
const rule = (field: string, value: FilterValue) => coreOps.rule(field, value);

const lineColumns = [
  col('AppointmentId', 'number', 100, { align: 'left' }),
  fk('ArticleId', 120, 'article.Reference'),
  col('Label', 'text', 200),
  col('Quantity', 'number', 80),
  col('UnitSalePrice', 'number', 90),
  col('TotalAmount', 'number', 90),
  bool('Invoice', 70),
];
const lineFilters = () => f.forEntity('appointmentLine', [f.text('label', 'Label', 'appointmentLine'), number('quantity', 'Quantity'), number('unitSalePrice', 'UnitSalePrice')]);

const lines = (id: string, labelKey: string, buildScope: (s: DeviceScope | undefined) => FilterNode[] | undefined) =>
  serverTableConfig<DeviceScope | undefined>({ id, labelKey, entity: 'appointmentLine', table: { columns: lineColumns }, buildScope, filterSpecs: lineFilters() });

export const DEVICE_HISTORY_TABLES: readonly SwitchTableConfig<DeviceScope | undefined>[] = [
  serverTableConfig<DeviceScope | undefined>({
    id: 'interventions',
    labelKey: 'history.tabs.interventions',
    entity: 'appointment',
    table: {
      columns: [
        col('StartDatetime', 'date', 130),
        col('AppointmentNumber', 'text', 100),
        fk('InterventionTypeId', 120, 'interventionType.Label'),
        col('InterventionReason', 'text', 140),
        fk('TechnicianId', 110, 'technician.Name'),
        col('TotalAmountIncludingTax', 'number', 90),
        bool('ClientAbsent', 65),
        fk('AppointmentStateId', 100, 'appointmentState.Label'),
        col('ClientInvoiceId', 'text', 100, { sortField: 'invoice.InvoiceNumber', relation: { targetStore: 'invoice' } }),
        fk('AgencyId', 110, 'agency.Name'),
      ],
    },
    buildScope: (s) => (s ? [rule('DeviceId', s.id)] : undefined),
    filterSpecs: f.forEntity('appointment', [
      f.date('startDatetime', 'StartDatetime'),
      f.text('appointmentNumber', 'AppointmentNumber', 'appointment'),
      f.multiselect('interventionTypeId', 'InterventionTypeId', 'interventionType'),
      f.text('interventionReason', 'InterventionReason', 'appointment'),
      f.multiselect('technicianId', 'TechnicianId', 'technician'),
      f.number('totalAmountIncludingTax', 'TotalAmountIncludingTax'),
      f.multiselect('appointmentStateId', 'AppointmentStateId', 'appointmentState'),
      f.multiselect('agencyId', 'AgencyId', 'agency'),
    ]),
  }),
  lines('pieces', 'history.tabs.parts', (s) => (s ? [rule('DeviceId', s.id), rule('Type', 'P')] : undefined)),
  // Without a brand or a type the rule matches nothing: an empty id.
  lines('piecesType', 'history.tabs.typeParts', (s) =>
    s ? (s.brandId && s.typeId ? [rule('device.DeviceBrandId', s.brandId), rule('device.DeviceTypeId', s.typeId), rule('Type', 'P')] : [rule('Id', '')]) : undefined,
  ),
  serverTableConfig<DeviceScope | undefined>({
    id: 'mesures',
    labelKey: 'history.tabs.measurements',
    entity: 'measurement',
    table: {
      columns: [
        col('Date', 'date', 100),
        fk('TechnicianId', 130, 'technician.Name'),
        col('MeasurementDeviceId', 'text', 150),
        fk('AppointmentId', 100, 'appointment.AppointmentNumber'),
        bool('Entered', 80),
      ],
    },
    buildScope: (s) => (s ? [rule('DeviceId', s.id)] : undefined),
    filterSpecs: [],
  }),
];

/** The articles that fit a brand and a type of device. */
export const DEVICE_PIECES_TABLE = serverTableConfig<{ brandId: string; typeId: string } | undefined>({
  id: 'pieces',
  labelKey: 'tabs.parts',
  entity: 'devicePiece',
  table: {
    columns: [
      col('article.Reference', 'text', 150, { align: 'left' }),
      col('article.Label', 'text', 300, { align: 'left' }),
      col('article.SaleUnitPrice', 'currency', 120),
    ],
  },
  buildScope: (s) => (s ? [rule('DeviceBrandId', s.brandId), rule('DeviceTypeId', s.typeId)] : undefined),
  filterSpecs: [],
});
