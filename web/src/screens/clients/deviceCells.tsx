// The grouped cells of a park of devices: the device, its technical data, its contract, its
// dates, its tariff and the entry date of its current placement.
import i18next from 'i18next';
import { memo } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { parseDateInput } from '../../kit/dates/parseDateInput';
import { EntityLabel } from '../../kit/search/EntityLabel';
import type { CellTemplate } from '../../modules/tables/cells/CellTemplate';
import { formatMoney } from '../../utils/formatMoney';
import { frenchDate, Line } from './contractCells';
import * as coreOps from '../../modules/clientPanels/coreOps';

const DASH = <span className="opacity-40">—</span>;
const text = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim());
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const label = (entity: string, field: string) => coreOps.getFieldLabel(entity, field, i18next.language);
const ref = (store: string, v: unknown) => (idOf(v) ? <EntityLabel storeName={store} id={idOf(v)!} /> : DASH);

export const DeviceInfoCell = memo(function DeviceInfoCell({ row }: { row: EntityRecord }) {
  return (
    <div className="flex flex-col">
      <span className="truncate font-bold">{text(row.SerialNumber) || DASH}</span>
      <Line name={label('device', 'DeviceBrandId')}>{ref('deviceBrand', row.DeviceBrandId)}</Line>
      <Line name={label('device', 'DeviceTypeId')}>{ref('deviceType', row.DeviceTypeId)}</Line>
      <Line name={label('device', 'DeviceCategoryId')}>{ref('deviceCategory', row.DeviceCategoryId)}</Line>
    </div>
  );
});

export const DeviceTechnicalCell = memo(function DeviceTechnicalCell({ row }: { row: EntityRecord }) {
  return (
    <div className="flex flex-col">
      <Line name={label('device', 'DeviceEnergyId')}>{ref('deviceEnergy', row.DeviceEnergyId)}</Line>
      <Line name={label('device', 'Power')}>{text(row.Power) || DASH}</Line>
      <Line name={label('device', 'FluidId')}>{ref('fluid', row.FluidId)}</Line>
      <Line name={label('device', 'Load')}>{text(row.Load) || DASH}</Line>
      <Line name={label('device', 'Location')}>{text(row.Location) || DASH}</Line>
    </div>
  );
});

function Mark({ on, tone }: { on: unknown; tone: 'success' | 'error' }) {
  return on === true ? <span className={`text-${tone}`}>✓</span> : <span className="opacity-30">✗</span>;
}

export const DeviceContractCell = memo(function DeviceContractCell({ row }: { row: EntityRecord }) {
  const contractId = idOf(row.ContractId);
  const contract = useStoreItem(getStoreByName('contract'), contractId);
  const typeId = idOf(contract?.ContractTypeId);
  const value = !contractId ? DASH : typeId ? <EntityLabel storeName="contractType" id={typeId} /> : <EntityLabel storeName="contract" id={contractId} />;
  return (
    <div className="flex flex-col">
      <Line name={label('contract', 'ContractTypeId')}>{value}</Line>
      <Line name={label('device', 'UnderActiveContract')}>
        <Mark on={row.UnderActiveContract} tone="success" />
      </Line>
      <Line name={label('device', 'Obsolete')}>
        <Mark on={row.Obsolete} tone="error" />
      </Line>
    </div>
  );
});

function DeviceDatesCell({ row }: { row: EntityRecord }) {
  return (
    <div className="flex flex-col">
      {(['CommissioningDate', 'EndGuaranteeDate', 'LastMaintenanceDate', 'CreationDate'] as const).map((f) => (
        <Line key={f} name={label('device', f)}>
          {frenchDate(row[f])}
        </Line>
      ))}
    </div>
  );
}

export const DeviceTariffCell = memo(function DeviceTariffCell({ row }: { row: EntityRecord }) {
  return (
    <div className="flex flex-col">
      <Line name={label('device', 'InstallerId')}>{ref('installer', row.InstallerId)}</Line>
      <Line name={label('device', 'TariffId')}>{ref('tariff', row.TariffId)}</Line>
      <Line name={label('device', 'NetPrice')}>{typeof row.NetPrice === 'number' ? formatMoney(row.NetPrice, 'EUR', i18next.language) : DASH}</Line>
    </div>
  );
});

/** "Entrée" and the entry date of the device's current placement (day/month/year), "—" without one. */
export function EntryDateCell({ date }: { date: string | undefined }) {
  const shown = date ? formatDateFr(parseDateInput(date)) : '';
  return (
    <div className="text-xs" data-entry-date={date ?? ''}>
      <span className="opacity-60">{i18next.t('clientSheet:parc.columns.entryDate')} </span>
      <span className="font-mono">{shown || '—'}</span>
    </div>
  );
}

export const deviceInfoCellTemplate: CellTemplate = (_v, row) => <DeviceInfoCell row={row} />;
export const deviceTechnicalCellTemplate: CellTemplate = (_v, row) => <DeviceTechnicalCell row={row} />;
export const deviceContractCellTemplate: CellTemplate = (_v, row) => <DeviceContractCell row={row} />;
export const deviceDatesCellTemplate: CellTemplate = (_v, row) => <DeviceDatesCell row={row} />;
export const deviceTariffCellTemplate: CellTemplate = (_v, row) => <DeviceTariffCell row={row} />;
