// A table with its own column set over an entity the core keeps no column catalogue for opens
// without asking the core for one: the core would log an error for each such table.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { attachCore } from '../core/callCore';
import { initKitTexts } from '../kit/testing/initKitTexts';
import { loadNodeCore } from '../../tools/nodeCore.ts';
import { clientAddressesCatalog } from './clients/ClientAddressesTable';
import { clientDocumentsCatalog } from './clients/ClientDocumentsSection';
import { servicesCatalogue } from './collectiveContracts/collectiveCatalogues';
import { columnFactories } from '../modules/tables/columns/columnFactories';
import { loadListView } from '../modules/lists/hooks/useListViewConfig';
import type { ListCatalog } from '../modules/lists/utils/ListCatalog';
import * as coreOps from '../core/ops.generated';

const coreMessages = () => coreOps.consoleMessages();

beforeAll(async () => {
  await initKitTexts();
  attachCore(await loadNodeCore());
});
beforeEach(() => void coreMessages());

const ownClientSet: ListCatalog = { entity: 'client', columns: [columnFactories.textCol('Reference'), columnFactories.textCol('site.address.City')] };

describe('a table with its own column set', () => {
  it.each([
    ['the client documents', 'clientDocument', clientDocumentsCatalog, {}],
    ['the client addresses', 'clientAddress', clientAddressesCatalog, {}],
    ['the collective contract services', 'collectiveContractService', servicesCatalogue, { ManagementUnit: [{ store: 'managementUnit', fk: 'ManagementUnitId' }] }],
    ['a client set, its chains the catalogue\'s', 'client', ownClientSet, { 'site.address': [{ store: 'site', fk: 'SiteId' }, { store: 'address', fk: 'AddressId' }] }],
  ] as const)('%s: its columns, no error from the core', (_name, entity, catalogue, chains) => {
    const loaded = loadListView(entity, { customCatalog: catalogue });
    expect(loaded.error).toBeNull();
    expect(loaded.allColumns.map((c) => c.key)).toEqual(catalogue.columns.map((c) => c.key));
    expect(loaded.relationChains).toMatchObject(chains);
    expect(coreMessages().filter((m) => m.level === 'error')).toEqual([]);
  });
});
