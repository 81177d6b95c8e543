// The filters of the client sheet's tables against the filter catalogues compiled into the core:
// the same keys, types, fields, stores and visibility, and suggestions on every text filter; and
// the sites' and the client addresses' filters, the city and zip on the address the store holds
// apart from the row.
import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { filtersForCore } from '../../modules/lists/utils/filtersForCore';
import { listRows } from '../../modules/lists/utils/listRows';
import { tableConfigService } from '../../modules/tables/config/tableConfigService';
import type { FilterSpec } from '../../modules/tables/filters/FilterSpec';
import { CLIENT_HISTORY_FILTERS } from './clientHistoryTables';
import { clientAddressesFilterCatalog } from './ClientAddressesTable';
import { clientSitesFilterCatalog } from './ClientSitesTab';

useNodeCore(['site', 'address', 'clientAddress']);

const shape = (s: FilterSpec) => ({
  key: s.key,
  type: s.type,
  fieldName: s.fieldName,
  storeName: s.storeName ?? null,
  visible: s.visible !== false,
  operators: s.operators ?? null,
  defaultOperator: s.defaultOperator ?? null,
});

describe('the client history filters', () => {
  it('give the accounting entries tab the accounting entry filter list', () => {
    const catalogue = tableConfigService.loadFilterConfig('accountingEntry')!;
    expect(CLIENT_HISTORY_FILTERS.ecritures!.map(shape)).toEqual(catalogue.specs.map(shape));
    for (const spec of CLIENT_HISTORY_FILTERS.ecritures!.filter((s) => s.type === 'text')) expect(spec.getSuggestions, spec.key).toBeTypeOf('function');
  });
});

describe('the client sites filters', () => {
  const A = (n: number) => `00000000-0000-4000-8000-00000000a00${n}`;
  const S = (n: number) => `00000000-0000-4000-8000-00000000b00${n}`;

  it.each([
    ['city', 'lyo', [1]],
    ['zip', '750', [2]],
    ['siteName', 'siège', [2]],
    ['city', 'marseille', []],
  ])('%s "%s" keeps the sites %o, reading the address the site names', (key, value, kept) => {
    // The store holds a site's address by its AddressId only, not nested in the site.
    getStoreByName('address')!.addItemsToCache([{ Id: A(1), City: 'Lyon', Zip: '69003' }, { Id: A(2), City: 'Paris', Zip: '75011' }]);
    getStoreByName('site')!.addItemsToCache([{ Id: S(1), Name: 'Dépôt', AddressId: A(1) }, { Id: S(2), Name: 'Siège', AddressId: A(2) }, { Id: S(3), Name: 'Sans adresse' }]);
    const spec = clientSitesFilterCatalog.specs.find((s) => s.key === key)!;
    const page = listRows.queryCache('site', { scopedIds: [S(1), S(2), S(3)], filters: filtersForCore([{ id: 'f', spec, value }]) });
    expect(page.ids).toEqual(kept.map(S));
  });

  it('are the name, the city and the zip code, each suggesting values', () => {
    expect(clientSitesFilterCatalog.specs.map((s) => [s.key, s.type, s.fieldName])).toEqual([
      ['siteName', 'text', 'Name'],
      ['city', 'text', 'address.City'],
      ['zip', 'text', 'address.Zip'],
    ]);
    for (const spec of clientSitesFilterCatalog.specs) expect(spec.getSuggestions, spec.key).toBeTypeOf('function');
  });
});

describe('the client addresses filters', () => {
  const A = (n: number) => `00000000-0000-4000-8000-00000000c00${n}`;
  const R = (n: number) => `00000000-0000-4000-8000-00000000d00${n}`;

  it.each([
    ['addressType', ['billing', 'delivery'], [2, 3]],
    ['name', 'dur', [1]],
    ['email', 'compta@', [2]],
    ['city', 'lyon', [1, 3]],
    ['zip', '75', [2]],
  ])('%s %o keeps the rows %o', (key, value, kept) => {
    getStoreByName('address')!.addItemsToCache([{ Id: A(1), City: 'Lyon', Zip: '69003' }, { Id: A(2), City: 'Paris', Zip: '75011' }]);
    getStoreByName('clientAddress')!.addItemsToCache([
      { Id: R(1), ClientId: 'c', AddressType: 'contact', Name: 'Durand', Email: 'durand@example.fr', AddressId: A(1) },
      { Id: R(2), ClientId: 'c', AddressType: 'billing', Name: 'Service comptable', Email: 'compta@example.fr', AddressId: A(2) },
      { Id: R(3), ClientId: 'c', AddressType: 'delivery', Name: 'Quai 4', AddressId: A(1) },
    ]);
    const spec = clientAddressesFilterCatalog.specs.find((s) => s.key === key)!;
    const page = listRows.queryCache('clientAddress', { matchesScope: { ClientId: 'c' }, filters: filtersForCore([{ id: 'f', spec, value }]) });
    expect(page.ids).toEqual(kept.map(R));
  });

  it('offer the three address types, and suggestions on the texts', () => {
    expect(clientAddressesFilterCatalog.specs.map((s) => s.key)).toEqual(['addressType', 'name', 'email', 'city', 'zip']);
    expect(clientAddressesFilterCatalog.specs[0]!.options!.map((o) => o.value)).toEqual(['contact', 'billing', 'delivery']);
    for (const spec of clientAddressesFilterCatalog.specs.slice(1)) expect(spec.getSuggestions, spec.key).toBeTypeOf('function');
  });
});
