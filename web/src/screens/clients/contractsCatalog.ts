// The columns and filters of a client's or a site's contracts table: seven grouped columns,
// none editable in place (the side panel edits the contract).
import { historyFilter as f } from '../../modules/tables/server/articleHistory/historyFilterSpecs';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import type { ListFilterCatalog } from '../../modules/lists/utils/ListFilterCatalog';
import { groupedColumn } from './groupedColumn';

export const CONTRACT_GROUPED_HEADERS: Record<string, string> = {
  '_grouped.Address': 'contracts.columns.site',
  '_grouped.Client': 'contracts.columns.client',
  '_grouped.ContractInfo': 'contracts.columns.contract',
  '_grouped.Dates': 'contracts.columns.dates',
  '_grouped.Financial': 'contracts.columns.financial',
  '_grouped.Invoicing': 'contracts.columns.invoicing',
  '_grouped.Notes': 'contracts.columns.notes',
};

export const contractsCatalog: ListCatalog = {
  entity: 'contract',
  columns: [
    groupedColumn('_grouped.Address', 300, 'siteClient.site.Name', [
      'contractType', 'cancellationReason', 'paymentMethod', 'contractGroup', 'siteClient', 'siteClient.site', 'siteClient.site.address',
    ]),
    groupedColumn('_grouped.Client', 220, undefined, [
      'siteClient.client', 'siteClient.client.physicalEntity', 'siteClient.client.legalEntity',
      'payingClient', 'payingClient.physicalEntity', 'payingClient.legalEntity',
    ]),
    groupedColumn('_grouped.ContractInfo', 200, 'ContractNumber'),
    groupedColumn('_grouped.Dates', 200),
    groupedColumn('_grouped.Financial', 220),
    groupedColumn('_grouped.Invoicing', 220),
    groupedColumn('_grouped.Notes', 250),
  ],
};

export const contractsFilterCatalog: ListFilterCatalog = {
  specs: f.forEntity('contract', [
    f.text('contractNumber', 'ContractNumber', 'contract'),
    f.multiselect('contractTypeId', 'ContractTypeId', 'contractType'),
    f.boolean('active', 'Active'),
    f.multiselect('cancellationReasonId', 'CancellationReasonId', 'cancellationReason'),
  ]),
};
