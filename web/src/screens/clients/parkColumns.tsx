import { useTranslation } from 'react-i18next';
import { useMemo } from 'react';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { PARK_GROUPED_HEADERS } from './clientParcCatalog';
import {
  deviceContractCellTemplate, deviceDatesCellTemplate, deviceInfoCellTemplate, deviceTariffCellTemplate, deviceTechnicalCellTemplate,
  EntryDateCell,
} from './deviceCells';
import { deviceAddressCellTemplate } from './siteCells';

/** A park table's columns: the catalogue's, less the omitted ones, with the park's cells and headers. */
export function useParkColumns(
  listColumns: readonly TableColumn[],
  deviceToSite: ReadonlyMap<string, string>,
  entryDates: ReadonlyMap<string, string>,
  omittedColumns: readonly string[] = [],
): TableColumn[] {
  const { t } = useTranslation('clientSheet');
  const omitted = omittedColumns.join('|');
  return useMemo(() => {
    const templates: Record<string, TableColumn['render']> = {
      '_grouped.Address': deviceAddressCellTemplate(deviceToSite),
      '_grouped.DeviceInfo': deviceInfoCellTemplate,
      '_grouped.Technical': deviceTechnicalCellTemplate,
      '_grouped.Contract': deviceContractCellTemplate,
      '_grouped.Dates': deviceDatesCellTemplate,
      '_grouped.Tariff': deviceTariffCellTemplate,
      '_grouped.SiteDeviceDates': (_v, row) => <EntryDateCell date={entryDates.get(String(row.Id))} />,
    };
    const left = new Set(omitted === '' ? [] : omitted.split('|'));
    return listColumns
      .filter((c) => !left.has(c.key))
      .map((c) => (PARK_GROUPED_HEADERS[c.key] ? { ...c, header: t(PARK_GROUPED_HEADERS[c.key]!), render: templates[c.key], editable: false } : { ...c, editable: false }));
  }, [listColumns, deviceToSite, entryDates, omitted, t]);
}
