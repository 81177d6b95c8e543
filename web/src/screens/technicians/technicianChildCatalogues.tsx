// The columns of a technician's four child tables.
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import type { CellTemplate } from '../../modules/tables/cells/CellTemplate';
import { dateCellTemplate } from '../../modules/tables/cells/dateCellTemplate';
import { readCellDate } from '../../modules/tables/cells/readCellDate';
import type { ColumnDefinition } from '../../modules/tables/columns/ColumnDefinition';
import * as coreOps from '../../modules/technicians/coreOps';

type Type = ColumnDefinition['type'];

const column = (key: string, type: Type, width: number, more: Partial<ColumnDefinition> = {}): ColumnDefinition => ({
  key,
  type,
  excluded: false,
  editable: true,
  width,
  align: type === 'number' || type === 'currency' ? 'right' : 'left',
  sortable: true,
  ...more,
});

function catalogue(entity: string, columns: ColumnDefinition[]): ListCatalog {
  return { entity, columns, defaultView: { columns: columns.map((c) => c.key) } };
}

/** An expiry date before today + 90 days in the warning colour and bold; an unreadable one as written. */
export const certificateExpiryCellTemplate: CellTemplate = (value, record) => {
  const unreadable = typeof value === 'string' && value !== '' && readCellDate(value) === null;
  const shown = unreadable ? <span className="text-sm">{value}</span> : dateCellTemplate(value, record);
  if (typeof value !== 'string' || !coreOps.certificateExpiresSoon(value)) return shown;
  return (
    <span className="font-bold text-warning" data-expiring>
      {shown}
    </span>
  );
};

export const TECHNICIAN_CHILD_CATALOGUES = {
  technicianArea: catalogue('technicianArea', [
    column('GeographicalAreaId', 'text', 320, { relation: { targetStore: 'geographicalArea' } }),
    column('Main', 'boolean', 110, { align: 'center' }),
  ]),
  technicianCertificate: catalogue('technicianCertificate', [
    column('Name', 'text', 220),
    column('Number', 'text', 160),
    column('Organization', 'text', 220),
    column('ExpirationDate', 'date', 160, { cellTemplate: certificateExpiryCellTemplate }),
  ]),
  technicianCommission: catalogue('technicianCommission', [
    column('InterventionTypeId', 'text', 280, { relation: { targetStore: 'interventionType' } }),
    column('FlatRate', 'currency', 120),
    column('ContractCommission', 'number', 110),
    column('PieceCommission', 'number', 110),
    column('LabourCommission', 'number', 110),
    column('TravelCommission', 'number', 130),
  ]),
  technicianIndividualRight: catalogue('technicianIndividualRight', [
    column('TechnicianRightId', 'text', 420, { editable: false, relation: { targetStore: 'technicianRight' } }),
    column('HasRight', 'boolean', 110, { align: 'center' }),
  ]),
} as const;
