// The columns and filters of a park of devices (a client's, a contract's, a site's): seven
// grouped columns, none editable in place, and the local "own sites" filter.
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import type { ListFilterCatalog } from '../../modules/lists/utils/ListFilterCatalog';
import { historyFilter as f } from '../../modules/tables/server/articleHistory/historyFilterSpecs';
import type { FilterSpec } from '../../modules/tables/filters/FilterSpec';
import { groupedColumn } from './groupedColumn';

export const PARK_GROUPED_HEADERS: Record<string, string> = {
  '_grouped.Address': 'parc.columns.address',
  '_grouped.DeviceInfo': 'parc.columns.device',
  '_grouped.Technical': 'parc.columns.technical',
  '_grouped.Contract': 'parc.columns.contract',
  '_grouped.Dates': 'parc.columns.dates',
  '_grouped.Tariff': 'parc.columns.tariff',
  '_grouped.SiteDeviceDates': 'parc.columns.siteDates',
};

export const clientParcCatalog: ListCatalog = {
  entity: 'device',
  columns: [
    groupedColumn('_grouped.Address', 300, 'site.Name', [
      'deviceBrand', 'deviceType', 'deviceCategory', 'deviceEnergy', 'fluid', 'contract', 'contract.contractType', 'installer', 'tariff',
    ]),
    groupedColumn('_grouped.DeviceInfo', 280, 'SerialNumber'),
    groupedColumn('_grouped.Technical', 250),
    groupedColumn('_grouped.Contract', 200, 'contract.contractType.Label'),
    groupedColumn('_grouped.Dates', 200),
    groupedColumn('_grouped.Tariff', 200),
    groupedColumn('_grouped.SiteDeviceDates', 180),
  ],
};

/** Kept on the page: it narrows the park's sites, it is never sent to the server. */
export const OWNED_SITES_FILTER: FilterSpec = {
  key: 'ownedSitesOnly',
  type: 'boolean',
  fieldName: '__local_ownedSitesOnly',
  labelKey: 'clientSheet:filters.ownedSites',
  labelFr: 'Sites propres',
  isLocalFilter: true,
};

const fleetFilters = [
  f.boolean('obsolete', 'Obsolete'),
  f.multiselect('contractTypeId', 'contract.ContractTypeId', 'contractType'),
  f.multiselect('deviceBrandId', 'DeviceBrandId', 'deviceBrand'),
  f.multiselect('deviceTypeId', 'DeviceTypeId', 'deviceType'),
  f.multiselect('deviceCategoryId', 'DeviceCategoryId', 'deviceCategory'),
  f.multiselect('deviceEnergyId', 'DeviceEnergyId', 'deviceEnergy'),
  { key: 'power', type: 'text', fieldName: 'Power' } as FilterSpec,
  f.multiselect('fluidId', 'FluidId', 'fluid'),
  { key: 'location', type: 'text', fieldName: 'Location' } as FilterSpec,
  f.multiselect('installerId', 'InstallerId', 'installer'),
];

export const clientParcFilterCatalog: ListFilterCatalog = {
  specs: f.forEntity('device', [OWNED_SITES_FILTER, ...fleetFilters]),
};

/** The same filters without the client's own-sites one, for a park not drawn over a client. */
export const scopedParkFilterCatalog: ListFilterCatalog = {
  specs: f.forEntity('device', fleetFilters),
};

/** A site's park: the same filters, and whether a device is under an active contract. */
export const siteParkFilterCatalog: ListFilterCatalog = {
  specs: f.forEntity('device', [fleetFilters[0]!, f.boolean('underActiveContract', 'UnderActiveContract'), ...fleetFilters.slice(1)]),
};
