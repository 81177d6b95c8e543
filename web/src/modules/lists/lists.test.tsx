// The list hooks over the WebAssembly core and a fake business server: server pages with the
// query they send, stale answers dropped, the bounded page cache, cache-source paging, the
// modified-rows view, opening selected rows in order and the relations a page asks.
import { Window } from 'happy-dom';
import i18next from 'i18next';
import { act, StrictMode, useState } from 'react';
import type { ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import type { EntityRecord, PageAnswer } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useAuthStore } from '../session/state/useAuthStore';
import { applyModelChanged } from '../realtime/sync/applyModelChanged';
import type { ActiveFilter } from '../tables/filters/ActiveFilter';
import { LOCAL_MODIFIED_ROWS_FILTER } from '../tables/filters/LOCAL_MODIFIED_ROWS_FILTER';
import { useListOpening } from './hooks/useListOpening';
import { type ListPage, type ListPageOptions, useListPage } from './hooks/useListPage';
import { type ServerPageSource, type ServerPaging, useServerPaging } from './hooks/useServerPaging';
import { PageCache } from './state/PageCache';
import { CellResolver } from '../tables/cells/CellResolver';
import { buildTableColumns } from './utils/buildTableColumns';
import type { ListColumn } from './utils/ListColumn';
import { relationsToAsk } from './utils/relationsToAsk';
import type { EntityStore } from '../../data/stores/EntityStore';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const ctx = useNodeCore(['client', 'userListPreferences', 'userFilterPreferences']);
let root: Root | undefined;
beforeAll(() => initKitTexts());

const uuid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const clients = (count: number) =>
  Array.from({ length: count }, (_, i) => ({ Id: uuid(i + 1), Reference: `C${String(i + 1).padStart(4, '0')}`, LegalEntityId: null, PhysicalEntityId: null }));

beforeEach(() => {
  const dom = new Window();
  vi.stubGlobal('window', dom);
  vi.stubGlobal('document', dom.document);
  vi.stubGlobal('navigator', dom.navigator);
  useAuthStore.setState({
    user: { id: uuid(9000), username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' },
  });
});

afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
});

async function mount(node: ReactNode): Promise<void> {
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(node);
  });
}

async function settle(ms = 0): Promise<void> {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, ms));
  });
}

let list: ListPage;
function List(props: ListPageOptions) {
  list = useListPage(props);
  return null;
}

/** A list mounted as the list page mounts it: opened first, its first page asked ahead. */
function OpenedList(props: ListPageOptions) {
  const opening = useListOpening(props);
  return opening ? <List {...props} opening={opening} /> : null;
}

const fetchBodies = () =>
  ctx.server.requests.filter((r) => r.path === 'client/fetch').map((r) => r.body as { Filters: { Operator: string; Conditions: unknown[] }; Page: number; PageSize: number; OrderBy: unknown });

describe('page cache', () => {
  it('keeps the most recently used pages within its budget and drops one entity by prefix', () => {
    const cache = new PageCache(3);
    const page = (n: number): PageAnswer => ({ itemIds: [String(n)], currentPage: n, totalPages: 9, totalItems: 9 });
    cache.set('invoiceLine|null|null|p1', page(1));
    cache.set('invoiceLine|null|null|p2', page(2));
    cache.set('quotationLine|null|null|p1', page(1));
    expect(cache.get('invoiceLine|null|null|p1')?.currentPage).toBe(1); // now the most recent
    cache.set('quotationLine|null|null|p2', page(2));
    expect(cache.size).toBe(3);
    expect(cache.has('invoiceLine|null|null|p2')).toBe(false);
    expect(cache.has('invoiceLine|null|null|p1')).toBe(true);
    cache.deleteByPrefix('invoiceLine|');
    expect(cache.keys()).toEqual(['quotationLine|null|null|p1', 'quotationLine|null|null|p2']);
  });
});

describe('server paging', () => {
  let paging: ServerPaging;
  function Pager({ source }: { source: ServerPageSource }) {
    paging = useServerPaging(source, { Operator: 'AND', Conditions: [] }, [], null, null);
    return null;
  }

  it('drops an answer that arrives after the answer of a later request', async () => {
    const pending: ((a: PageAnswer) => void)[] = [];
    const source: ServerPageSource = { getAll: () => new Promise((resolve) => pending.push(resolve)) };
    await mount(<Pager source={source} />);
    let first!: Promise<void>;
    let second!: Promise<void>;
    await act(async () => {
      first = paging.loadPage(1);
      second = paging.loadPage(2);
    });
    await act(async () => {
      pending[1]!({ itemIds: ['b'], currentPage: 2, totalPages: 2, totalItems: 51 });
      await second;
    });
    await act(async () => {
      pending[0]!({ itemIds: ['a'], currentPage: 1, totalPages: 2, totalItems: 51 });
      await first;
    });
    expect(paging.displayedItemIds).toEqual(['b']);
    expect(paging.currentPage).toBe(2);
    expect(paging.isLoading).toBe(false);
  });

  // A list that asks for its page in its first render counts as loading from that render,
  // and a load asked while loading sets nothing more; every later load still shows loading.
  it.each([
    ['an answer', false],
    ['a failure', true],
  ])('shows loading from the first render of a list loading at once, until %s', async (_name, fails) => {
    const pending: { resolve: (a: PageAnswer) => void; reject: (e: Error) => void }[] = [];
    const source: ServerPageSource = { getAll: () => new Promise((resolve, reject) => pending.push({ resolve, reject })) };
    let seen: boolean | undefined;
    function LoadingPager() {
      paging = useServerPaging(source, { Operator: 'AND', Conditions: [] }, [], null, null, true);
      seen ??= paging.isLoading;
      return null;
    }
    await mount(<LoadingPager />);
    expect(seen).toBe(true);
    let first!: Promise<void>;
    await act(async () => {
      first = paging.loadPage(1).catch(() => undefined);
    });
    expect(paging.isLoading).toBe(true);
    await act(async () => {
      if (fails) pending[0]!.reject(new Error('down'));
      else pending[0]!.resolve({ itemIds: ['a'], currentPage: 1, totalPages: 2, totalItems: 51 });
      await first;
    });
    expect(paging.isLoading).toBe(false);
    let second!: Promise<void>;
    await act(async () => {
      second = paging.loadPage(2);
    });
    expect(paging.isLoading).toBe(true);
    await act(async () => {
      pending[1]!.resolve({ itemIds: ['b'], currentPage: 2, totalPages: 2, totalItems: 51 });
      await second;
    });
    expect([paging.isLoading, paging.displayedItemIds]).toEqual([false, ['b']]);
  });

  it('moves only to pages that exist, and keeps the page when a load fails', async () => {
    const asked: number[] = [];
    let fail = false;
    const source: ServerPageSource = {
      getAll: async (_size, page) => {
        asked.push(page);
        if (fail) throw new Error('down');
        return { itemIds: [`p${page}`], currentPage: page, totalPages: 3, totalItems: 120 };
      },
    };
    await mount(<Pager source={source} />);
    await act(async () => paging.loadPage(1));
    for (const page of [0, 4, -1]) await act(async () => paging.goToPage(page));
    await act(async () => paging.goToPage(3));
    await act(async () => paging.nextPage());
    expect(asked).toEqual([1, 3]);
    fail = true;
    await act(async () => expect(paging.previousPage()).rejects.toThrow('down'));
    expect(paging.displayedItemIds).toEqual(['p3']);
    expect(paging.isLoading).toBe(false);
  });
});

describe('list state over server pages', () => {
  // A record the hub announces (a server command's, another user's) is cached by the store;
  // the open list asks its page again and shows it where the server puts it.
  it('shows a record the hub announces as created once the server answers it on the page', async () => {
    ctx.server.table('client', clients(3));
    await mount(<List entityEndpoint="client" />);
    await settle();
    expect(list.pagination.displayedItemIds).toHaveLength(3);
    const [created] = clients(4).slice(3);
    ctx.server.table('client', clients(4));
    await act(async () => applyModelChanged({ data: [{ modelType: 'Client', created: [{ id: created!.Id, reference: created!.Reference }] }] }));
    await settle(150);
    expect(fetchBodies()).toHaveLength(2);
    expect(list.pagination.displayedItemIds).toContain(created!.Id);
    expect(list.data.has(created!.Id)).toBe(true);
    // Another entity's creation asks nothing.
    await act(async () => applyModelChanged({ modelType: 'Depot', created: [{ id: uuid(8001), label: 'Nord' }] }));
    await settle(150);
    expect(fetchBodies()).toHaveLength(2);
  });

  it('asks page 1 of 50 with an empty AND and no sort, and page 1 again when a filter changes', async () => {
    ctx.server.table('client', clients(120));
    await mount(<List entityEndpoint="client" enableLocalEditing />);
    await settle();
    const [first] = fetchBodies();
    expect(first).toMatchObject({ Filters: { Operator: 'AND', Conditions: [] }, Page: 1, PageSize: 50, OrderBy: null });
    expect(list.pagination.displayedItemIds).toHaveLength(50);
    expect(list.pagination.totalPages).toBe(3);
    await act(async () => list.pagination.goToPage(2));
    expect(fetchBodies().at(-1)?.Page).toBe(2);
    const spec = list.allFilterSpecs.find((s) => s.type === 'text' && !s.isLocalFilter)!;
    const filter: ActiveFilter = { id: 'f1', spec, operator: 'Contains', value: 'C00' };
    await act(async () => list.handleFilterChange([filter]));
    await settle();
    const last = fetchBodies().at(-1)!;
    expect(last.Page).toBe(1);
    expect(last.Filters.Conditions.length).toBeGreaterThan(0);
  });

  it('sends the sort of a saved view that has one', async () => {
    ctx.server.table('client', clients(3));
    const views = getStoreByName('userListPreferences')!;
    views.addItemsToCache([
      {
        Id: uuid(7001),
        UserId: uuid(9000),
        ListType: 'client',
        Name: 'Par référence',
        IsDefault: true,
        Content: JSON.stringify({ v: 2, columns: [{ key: 'Reference', sort: 'DESC' }] }),
      },
    ]);
    await mount(<List entityEndpoint="client" />);
    await settle();
    expect(fetchBodies()).toHaveLength(1);
    expect(fetchBodies()[0]!.OrderBy).toBe('Reference-DESC');
    expect(list.columns.map((c) => c.key)).toEqual(['Reference']);
  });

  // The first page is asked for from the configuration when the page is opened, before the
  // list's own request is built; the list takes that answer when its query is the same, so
  // one request goes out.
  it.each([
    ['the default view', {}, { OrderBy: null, Filters: { Operator: 'AND', Conditions: [] } }],
    ['a sort given by the caller', { initialSort: { field: 'Reference', direction: 'DESC' } }, { OrderBy: 'Reference-DESC' }],
    [
      'a base filter of the source',
      { source: { type: 'server', baseFilterTree: { Operator: 'AND', Conditions: [{ Rule: { Field: 'Reference', Operator: 'Contains', Value: 'C1' } }] } } },
      { Filters: { Operator: 'AND', Conditions: [{ Rule: { Field: 'Reference', Operator: 'Contains', Value: 'C1' } }] } },
    ],
  ] as [string, Partial<ListPageOptions>, Record<string, unknown>][])('sends one request for the first page with %s', async (_name, options, body) => {
    ctx.server.table('client', clients(60));
    await mount(<OpenedList entityEndpoint="client" {...options} />);
    await settle();
    expect(fetchBodies()).toHaveLength(1);
    expect(fetchBodies()[0]).toMatchObject({ Page: 1, PageSize: 50, ...body });
    expect(list.pagination.isLoading).toBe(false);
    // A later request is the list's own.
    await act(async () => list.pagination.goToPage(1));
    expect(fetchBodies()).toHaveLength(2);
  });

  // Strict mode renders twice and runs a mount's effects twice: still one request per open.
  it.each([
    ['opened as the list page opens it', () => <OpenedList entityEndpoint="client" />],
    ['mounted alone', () => <List entityEndpoint="client" />],
  ])('sends one request for the first page under strict mode, %s', async (_name, make) => {
    ctx.server.table('client', clients(60));
    await mount(<StrictMode>{make()}</StrictMode>);
    await settle();
    expect(fetchBodies()).toHaveLength(1);
    expect(list.pagination.displayedItemIds).toHaveLength(50);
  });

  it('shows the filter fields the view chose from the first render, then those the user chooses', async () => {
    ctx.server.table('client', clients(3));
    await mount(<List entityEndpoint="client" />);
    const shown = () => list.filterSpecs.filter((s) => !s.isLocalFilter).map((s) => s.key);
    expect(shown().length).toBeGreaterThan(0);
    const spec = list.allFilterSpecs.find((s) => s.type === 'text' && !s.isLocalFilter && !shown().includes(s.key)) ?? list.allFilterSpecs[0]!;
    await act(async () => list.handleFilterChange([], [spec]));
    expect(shown()).toEqual([spec.key]);
    expect(list.filterSpecs.some((s) => s.isLocalFilter)).toBe(true);
  });

  it('reads its headers again in a new interface language and keeps the view in use', async () => {
    ctx.server.table('client', clients(3));
    await i18next.changeLanguage('fr');
    await mount(<List entityEndpoint="client" />);
    await settle();
    await act(async () => list.applyView({ columns: [{ key: 'Reference', width: 180 }] }));
    const french = list.columns.map((c) => [c.key, c.header]);
    expect(french.map(([key]) => key)).toEqual(['Reference']);
    await act(async () => {
      await i18next.changeLanguage('en');
    });
    try {
      expect(list.columns.map((c) => c.key)).toEqual(['Reference']);
      expect(list.columns[0]!.header).not.toBe(french[0]![1]);
    } finally {
      await act(async () => {
        await i18next.changeLanguage('fr');
      });
    }
  });

  it('shows changed, created and deleted rows alone on one page under the modified-rows filter', async () => {
    ctx.server.table('client', clients(120));
    await mount(<List entityEndpoint="client" enableLocalEditing />);
    await settle();
    const [a, b] = list.pagination.displayedItemIds;
    const store = getStoreByName('client')!;
    let created = '';
    await act(async () => {
      store.updateItemLocally(a!, { Reference: 'CHANGED' });
      store.markForDeletion(b!);
      created = list.handleCreateItem!({ Reference: 'NEW' });
    });
    const modified: ActiveFilter = { id: 'm', spec: LOCAL_MODIFIED_ROWS_FILTER, value: true };
    const other: ActiveFilter = { id: 'o', spec: list.allFilterSpecs[0]!, value: 'x' };
    await act(async () => list.handleFilterChange([other, modified]));
    await settle();
    expect(list.activeFilters.map((f) => f.id)).toEqual(['m']);
    expect(new Set(list.pagination.displayedItemIds)).toEqual(new Set([a, b, created]));
    expect(list.pagination).toMatchObject({ totalPages: 1, currentPage: 1, totalItems: 3 });
  });

  it('hands the table the same props while nothing changed, new ones with a created row and its place', async () => {
    ctx.server.table('client', clients(5));
    let rerender = () => undefined as void;
    function Rerendered() {
      const [, setCount] = useState(0);
      rerender = () => setCount((c) => c + 1);
      return <List entityEndpoint="client" enableLocalEditing />;
    }
    await mount(<Rerendered />);
    await settle();
    const before = list.tableProps;
    await act(async () => rerender());
    expect(list.tableProps).toBe(before);
    let created = '';
    await act(async () => {
      created = list.handleCreateItem!({ Reference: 'NEW' });
    });
    await settle();
    const withCreated = list.tableProps;
    expect(withCreated).not.toBe(before);
    expect([...(withCreated.createdItemIds ?? [])]).toEqual([created]);
    await act(async () => rerender());
    expect(list.tableProps.createdItemIds).toBe(withCreated.createdItemIds);
    const [first] = list.pagination.displayedItemIds;
    await act(async () => list.registerInsertion!(created, first!));
    await act(async () => rerender());
    expect(list.tableProps.insertionPositions).toEqual({ [created]: { afterId: first } });
    expect(list.tableProps.createdItemIds).toBe(withCreated.createdItemIds);
  });

  it('opens the selected rows in reverse selection order, each behind the list', async () => {
    ctx.server.table('client', clients(5));
    const opened: [string, boolean][] = [];
    await mount(<List entityEndpoint="client" onOpenItem={(r: EntityRecord, activate) => opened.push([String(r.Reference), activate])} />);
    await settle();
    const ids = list.pagination.displayedItemIds;
    act(() => list.handleOpenMultiple!(new Set([ids[2]!, ids[0]!, 'not-cached', ids[4]!])));
    expect(opened).toEqual([
      ['C0005', false],
      ['C0001', false],
      ['C0003', false],
    ]);
  });

  it('fails with the store name when no store serves the endpoint', async () => {
    await expect(mount(<List entityEndpoint="auditLogX" />)).rejects.toThrow('Store not found for endpoint: auditLogX.');
  });
});

describe('list state over cached records', () => {
  it('pages 120 cached records 50, 50 and 20, and goes back to page 1 when 40 remain', async () => {
    const store = getStoreByName('client')!;
    const records = clients(120);
    store.addItemsToCache(records);
    const ids = records.map((r) => r.Id);
    let setScope!: (ids: string[]) => void;
    function Scoped() {
      const [scope, set] = useState(ids);
      setScope = set;
      list = useListPage({ entityEndpoint: 'client', source: { type: 'cache', scopedIds: scope } });
      return null;
    }
    await mount(<Scoped />);
    const sizes: number[] = [];
    for (let page = 1; page <= 3; page++) {
      await act(async () => list.pagination.goToPage(page));
      sizes.push(list.pagination.displayedItemIds.length);
    }
    expect(sizes).toEqual([50, 50, 20]);
    expect(list.pagination.currentPage).toBe(3);
    await act(async () => setScope(ids.slice(0, 40)));
    expect(list.pagination).toMatchObject({ currentPage: 1, totalPages: 1 });
    expect(list.pagination.displayedItemIds).toHaveLength(40);
    await act(async () => setScope(ids));
    expect(list.pagination.currentPage).toBe(1);
    expect(ctx.server.requests).toHaveLength(0);
  });
});


describe('foreign-key columns', () => {
  const relationChains = {
    salesperson: [{ store: 'salesperson', fk: 'SalespersonId' }],
    sponsoringClient: [{ store: 'client', fk: 'SponsoringClientId' }],
  };
  const build = (column: ListColumn) =>
    buildTableColumns({ entity: 'client', relationChains }, [column], new CellResolver({ relationChains }))[0]!;

  it.each([
    ['a key whose chain names a store shows and edits that store, without relation options', { key: 'SalespersonId', type: 'number' }, 'salesperson'],
    ['relation options without a store take the chain\'s', { key: 'SponsoringClientId', type: 'number', relation: { labelField: 'Reference' } }, 'client'],
    ['a key no chain names stays a plain value', { key: 'UnknownThingId', type: 'number' }, undefined],
  ] as [string, ListColumn, string | undefined][])('%s', (_name, column, store) => {
    const built = build(column);
    expect(built.relation?.targetStore).toBe(store);
    if (store === undefined) {
      expect(built.render).toBeUndefined();
      return;
    }
    expect(built.relationWatch).toEqual({ chain: [{ store, fk: column.key }], rendered: true });
    const shown = built.render!(uuid(7), { Id: uuid(1), [column.key]: uuid(7) }) as { props: { storeName: string; id: string } };
    expect(shown.props).toMatchObject({ storeName: store, id: uuid(7) });
    expect(built.render!(null, { Id: uuid(1), [column.key]: null })).toBe('-');
  });
});

describe('relations a page asks', () => {
  const stores: Record<string, Partial<EntityStore>> = {
    agency: { isCacheComplete: () => true },
    client: { isCacheComplete: () => true },
    technician: { isCacheComplete: () => false },
  };
  const storeOf = (name: string) => stores[name] as EntityStore | undefined;

  it.each([
    ['a relation whose store holds every record is left out', ['Agency', 'Technician'], null, ['Technician']],
    ['a store the navigation names decides (PayingClient is a client)', ['PayingClient'], { PayingClient: 'client' }, []],
    ['a relation a longer path goes through stays, and so does that path', ['SiteClient', 'SiteClient.Client', 'Client'], { SiteClient: 'client' }, ['SiteClient', 'SiteClient.Client']],
    ['a relation without a store stays', ['Quotation'], null, ['Quotation']],
  ] as [string, string[], Record<string, string> | null, string[]][])('%s', (_name, relations, navigation, asked) => {
    expect(relationsToAsk(relations, navigation, storeOf)).toEqual(asked);
  });

  it('leaves out a relation once its store has loaded every record, unfiltered', async () => {
    ctx.server.table('client', clients(3));
    const store = getStoreByName('client')!;
    const navigation = { SponsoringClient: 'client' };
    expect(relationsToAsk(['SponsoringClient'], navigation, getStoreByName)).toEqual(['SponsoringClient']);
    await store.loadPage({ pageSize: 2, page: 1 });
    expect(relationsToAsk(['SponsoringClient'], navigation, getStoreByName)).toEqual(['SponsoringClient']);
    await store.loadPage({ pageSize: 50, page: 1 });
    expect(relationsToAsk(['SponsoringClient'], navigation, getStoreByName)).toEqual([]);
  });
});
