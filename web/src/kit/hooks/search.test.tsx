// The search bindings of relation fields over real stores and a fake business server: when
// a server search is sent and what it asks for, paging, pinned records, the local search of
// a small table, dependent fields and the one-off fetch of a chosen record.
import '../testing/withDom';
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { type SeenRequest } from '../../../tests/support/fakeBusinessServer';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { advanceAndSettle } from '../search/testing/advanceAndSettle';
import { mountForTest } from '../search/testing/mountForTest';
import { settle } from '../search/testing/settle';
import { computePopupPosition } from './computePopupPosition';
import { isUuid } from './isUuid';
import { type EntityAutocomplete, type EntityAutocompleteOptions, useEntityAutocomplete } from './useEntityAutocomplete';
import { type GenericSearch, type GenericSearchOptions, useGenericSearch } from './useGenericSearch';

const ctx = useNodeCore(['article', 'vat', 'siteClient']);

interface QueryBody {
  Filters?: unknown;
  Page?: number;
  PageSize?: number;
}
const fetches = (entity: string): QueryBody[] =>
  ctx.server.requests.filter((r: SeenRequest) => r.path === `${entity}/fetch`).map((r) => r.body as QueryBody);

/** Answers every query of an entity with pages over `count` generated records, whatever the filter. */
function bigTable(entity: string, count: number, make: (i: number) => Record<string, unknown>) {
  ctx.server.on((request) => {
    if (request.path !== `${entity}/fetch`) return undefined;
    const q = request.body as QueryBody;
    const size = q.PageSize ?? 10;
    const page = q.Page ?? 1;
    const first = (page - 1) * size;
    const data = [];
    for (let i = first; i < Math.min(count, first + size); i++) data.push(make(i));
    return { status: 200, body: { Page: page, PageSize: size, TotalItems: count, TotalPages: Math.ceil(count / size), Data: data } };
  });
}

const dom = mountForTest();
beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
afterEach(() => vi.useRealTimers());
const wait = advanceAndSettle;

function mountHook<P, R>(hook: (props: P) => R, props: P): { current: () => R; rerender: (p: P) => void } {
  let latest: R;
  function Probe({ p }: { p: P }) {
    latest = hook(p);
    return null;
  }
  dom.mount(<Probe p={props} />);
  return { current: () => latest, rerender: (p: P) => dom.render(<Probe p={p} />) };
}

const articles = () => getStoreByName('article')!;
const article = (i: number) => ({ Id: `a${i}`, Reference: `REF-${i}`, Label: `Circulateur ${i}`, Type: 'P' });

describe('useGenericSearch', () => {
  const search = (options: GenericSearchOptions) => mountHook((o: GenericSearchOptions) => useGenericSearch(articles(), o), options);

  it('searches 300 ms after the last key, 15 records over every search field, and never for an intermediate text', async () => {
    bigTable('article', 12000, article);
    const view = search({ searchFieldNames: ['Reference', 'Label'] });
    await settle();
    ctx.server.requests.length = 0;

    for (const text of ['c', 'ci', 'cir']) {
      act(() => view.current().setSearchQuery(text));
      await wait(200);
    }
    expect(fetches('article')).toHaveLength(0);
    expect(view.current().isSearchPending).toBe(true);
    await wait(100);
    expect(fetches('article')).toEqual([
      expect.objectContaining({
        PageSize: 15,
        Page: 1,
        Filters: {
          Operator: 'AND',
          Conditions: [{ Group: { Operator: 'OR', Conditions: [{ Rule: { Reference: '%cir' } }, { Rule: { Label: '%cir' } }] } }],
        },
      }),
    ]);
    expect(view.current().items).toHaveLength(15);
    expect(view.current().isSearchPending).toBe(false);
    expect(view.current().hasMore).toBe(true);

    // Typed then cleared within the pause: the intermediate text is never searched.
    ctx.server.requests.length = 0;
    act(() => view.current().setSearchQuery('cirx'));
    await wait(100);
    act(() => view.current().clearSearch());
    await wait(300);
    const sent = fetches('article').map((q) => JSON.stringify(q.Filters));
    expect(sent).toHaveLength(1);
    expect(sent[0]).not.toContain('cirx');
  });

  it('the next page appends 15 records with the same filter until the total is reached', async () => {
    bigTable('article', 20, article);
    const view = search({ searchFieldNames: ['Label'] });
    act(() => view.current().setSearchQuery('circ'));
    await wait(300);
    expect(view.current().items.map((r) => r.Id)).toHaveLength(15);
    ctx.server.requests.length = 0;

    act(() => view.current().loadMore());
    await settle();
    const [next] = fetches('article');
    expect(next).toMatchObject({ Page: 2, PageSize: 15 });
    expect(JSON.stringify(next!.Filters)).toContain('%circ');
    expect(view.current().items).toHaveLength(20);
    expect(view.current().hasMore).toBe(false);

    act(() => view.current().loadMore());
    await settle();
    expect(fetches('article')).toHaveLength(1);
  });

  it('after a first page of 200 without text the next page is of the same size, and a failed search keeps the records listed', async () => {
    bigTable('article', 230, article);
    const view = search({ searchFieldNames: ['Label'], initialLimit: 200 });
    await settle();
    expect(view.current().items).toHaveLength(200);
    ctx.server.requests.length = 0;
    act(() => view.current().loadMore());
    await settle();
    expect(fetches('article')).toEqual([expect.objectContaining({ Page: 2, PageSize: 200 })]);
    expect(new Set(view.current().items.map((r) => r.Id)).size).toBe(230);
    expect(view.current().hasMore).toBe(false);

    ctx.server.on((request) => (request.path === 'article/fetch' ? { status: 500, body: { message: 'down' } } : undefined));
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    act(() => view.current().setSearchQuery('zz'));
    await wait(300);
    await settle();
    errors.mockRestore();
    expect(view.current().items).toHaveLength(230);
    expect(view.current().isSearching).toBe(false);
    expect(view.current().isSearchPending).toBe(false);
  });

  it('without text, pinned records come first in the order given, each once', async () => {
    ctx.server.table('article', [1, 2, 3, 4, 5].map(article));
    const view = search({ searchFieldNames: ['Label'], pinnedIds: ['a4', 'a2', 'gone'], pinnedIdField: 'Id' });
    await settle();
    const pinnedQuery = fetches('article').find((q) => q.PageSize === 3);
    expect(pinnedQuery?.Filters).toEqual({ Operator: 'AND', Conditions: [{ Rule: { Id: 'a4,a2,gone' } }] });
    expect(view.current().items.map((r) => r.Id)).toEqual(['a4', 'a2', 'a1', 'a3', 'a5']);
  });

  it('a slow answer to an earlier text never replaces the answer to the latest one', async () => {
    ctx.server.on((request) => {
      if (request.path !== 'article/fetch') return undefined;
      const early = JSON.stringify(request.body).includes('"%a"');
      const data = early ? [article(1), article(2)] : [article(3)];
      return { status: 200, delayMs: early ? 1000 : 10, body: { Page: 1, PageSize: 15, TotalItems: data.length, TotalPages: 1, Data: data } };
    });
    const view = search({ searchFieldNames: ['Label'] });
    act(() => view.current().setSearchQuery('a'));
    await wait(300);
    act(() => view.current().setSearchQuery('ab'));
    await wait(300);
    await wait(20);
    expect(view.current().items.map((r) => r.Id)).toEqual(['a3']);
    await wait(1000);
    expect(view.current().items.map((r) => r.Id)).toEqual(['a3']);
    expect(view.current().isSearching).toBe(false);
  });

  it('warns and searches without a text condition when no field is named', async () => {
    ctx.server.table('article', [1, 2].map(article));
    const view = search({});
    act(() => view.current().setSearchQuery('x'));
    await wait(300);
    expect(console.warn).toHaveBeenCalledWith('useGenericSearch: No searchFieldName(s) provided, searching without text filter');
    expect(fetches('article').at(-1)!.Filters).toEqual({ Operator: 'AND', Conditions: [] });
  });

  it('sends nothing while disabled', async () => {
    ctx.server.table('article', [1].map(article));
    const view = search({ enabled: false, searchFieldNames: ['Label'] });
    act(() => view.current().setSearchQuery('x'));
    await wait(300);
    expect(fetches('article')).toHaveLength(0);
  });
});

describe('useEntityAutocomplete', () => {
  const auto = (options: EntityAutocompleteOptions) => mountHook((o: EntityAutocompleteOptions) => useEntityAutocomplete(o), options);
  const vats = [5.5, 10, 20, 2.1, 8.5, 13, 19.6, 7].map((rate, i) => ({ Id: `v${i}`, Vat1: rate, Code: `T${i}` }));

  it('an unopened field loads nothing', async () => {
    ctx.server.table('vat', vats);
    auto({ storeName: 'vat', activated: false });
    await wait(1000);
    expect(ctx.server.requests).toHaveLength(0);
  });

  it('a small table is loaded once when first opened and then filtered in the page', async () => {
    ctx.server.table('vat', vats);
    const view = auto({ storeName: 'vat', activated: true });
    await settle();
    expect(fetches('vat')).toEqual([expect.objectContaining({ PageSize: 100, Page: 1 })]);
    expect(view.current().useDebounceMode).toBe(false);
    expect(view.current().displayItems).toHaveLength(8);

    // The entity's display field (the rate) decides.
    act(() => view.current().handleSearchChange('1'));
    await wait(1000);
    expect(fetches('vat')).toHaveLength(1);
    expect(view.current().displayItems.map((r) => r.Vat1)).toEqual([10, 2.1, 13, 19.6]);
  });

  it('a small table searched in the page follows a relation path written in lower camel case into the related store', async () => {
    ctx.server.table('siteClient', [
      { Id: 'sc1', ClientId: 'c1' },
      { Id: 'sc2', ClientId: 'c2' },
    ]);
    getStoreByName('client')!.reset();
    ctx.server.table('client', [
      { Id: 'c1', Reference: 'C-ALPHA' },
      { Id: 'c2', Reference: 'C-BETA' },
    ]);
    await getStoreByName('client')!.getAll(10, 1);
    const view = auto({ storeName: 'siteClient', activated: true, searchFields: ['client.Reference'] });
    await settle();
    act(() => view.current().handleSearchChange('beta'));
    await wait(300);
    expect(view.current().displayItems.map((r) => r.Id)).toEqual(['sc2']);
  });

  it('a large table is searched on the server, 15 records, and scrolling near the end loads the next page', async () => {
    bigTable('article', 12000, article);
    const view = auto({ storeName: 'article', activated: true });
    await settle();
    expect(view.current().useDebounceMode).toBe(true);
    ctx.server.requests.length = 0;

    act(() => view.current().handleSearchChange('circ'));
    await wait(299);
    expect(fetches('article')).toHaveLength(0);
    await wait(1);
    const [query] = fetches('article');
    // The entity's display field ("${Reference} - ${Label}") is searched when no field is given.
    expect(query).toMatchObject({ PageSize: 15, Filters: { Operator: 'AND', Conditions: [{ Rule: { Reference: '%circ' } }] } });
    expect(view.current().displayItems).toHaveLength(15);

    const list = { scrollHeight: 600, clientHeight: 200 };
    act(() => view.current().handleListScroll({ currentTarget: { ...list, scrollTop: 300 } } as never));
    await settle();
    expect(fetches('article')).toHaveLength(1);
    act(() => view.current().handleListScroll({ currentTarget: { ...list, scrollTop: 370 } } as never));
    await settle();
    expect(fetches('article').at(-1)).toMatchObject({ Page: 2, PageSize: 15 });
    expect(view.current().displayItems).toHaveLength(30);
  });

  const sites = [
    { Id: 's1', ClientId: 'c', Reference: 'S-1' },
    { Id: 's2', ClientId: 'other', Reference: 'S-2' },
    { Id: 's3', ClientId: null, Reference: 'S-3' },
  ];
  it.each([
    { includeNull: undefined, shown: ['s1', 's3'] },
    { includeNull: false, shown: ['s1'] },
  ])('a field depending on ClientId = c (includeNull $includeNull) offers $shown', async ({ includeNull, shown }) => {
    ctx.server.table('siteClient', sites);
    const view = auto({ storeName: 'siteClient', activated: true, dependsOn: { field: 'ClientId', value: 'c', includeNull } });
    await settle();
    expect(view.current().displayItems.map((r) => r.Id).sort()).toEqual(shown);
    const condition = (fetches('siteclient')[0]!.Filters as { Conditions: unknown[] }).Conditions[0];
    expect(condition).toEqual(
      includeNull === false
        ? { Rule: { ClientId: 'c' } }
        : { Group: { Operator: 'OR', Conditions: [{ Rule: { ClientId: 'c' } }, { Rule: { ClientId: 'null' } }] } },
    );
  });

  it('a chosen record missing from the cache is asked for once, 500 ms later, through the batcher', async () => {
    ctx.server.table('article', [article(7)]);
    const view = auto({ storeName: 'article', activated: false, value: 'a7' });
    await wait(499);
    expect(fetches('article')).toHaveLength(0);
    // Half a second, then the batcher's own gathering delay.
    await wait(1);
    expect(fetches('article')).toHaveLength(0);
    await wait(200);
    expect(fetches('article')).toEqual([expect.objectContaining({ PageSize: 1, Filters: { Operator: 'AND', Conditions: [{ Rule: { Id: 'a7' } }] } })]);
    expect(view.current().selectedItem?.Label).toBe('Circulateur 7');

    // A value the server does not know is asked for once, not on every render.
    ctx.server.requests.length = 0;
    view.rerender({ storeName: 'article', activated: false, value: 'missing' });
    await wait(500);
    view.rerender({ storeName: 'article', activated: false, value: 'missing', labelField: 'Label' });
    await wait(2000);
    expect(fetches('article')).toHaveLength(1);
  });

  it('the missing records of two fields of one store cost one query', async () => {
    ctx.server.table('article', [article(7), article(8)]);
    const first = auto({ storeName: 'article', activated: false, value: 'a7' });
    const second = auto({ storeName: 'article', activated: false, value: 'a8' });
    await wait(700);
    expect(fetches('article')).toHaveLength(1);
    expect(first.current().selectedItem?.Label).toBe('Circulateur 7');
    expect(second.current().selectedItem?.Label).toBe('Circulateur 8');
  });

  it('null conditions disable the field, and a name without a store answers empty', async () => {
    ctx.server.table('vat', vats);
    const off = auto({ storeName: 'vat', queryConditions: null, activated: true });
    await wait(1000);
    expect(off.current().displayItems).toEqual([]);
    expect(ctx.server.requests).toHaveLength(0);
    dom.unmount();

    const none = auto({ storeName: 'noSuchStore', activated: true });
    await settle();
    expect(none.current()).toMatchObject({ storeExists: false, displayItems: [] });
  });

  it('labels: the label field, else the display text, else the id', () => {
    const view = auto({ storeName: 'article', activated: false, labelField: 'Label' });
    const label = view.current().getItemLabel;
    expect(label({ Id: 'x', Label: 'Vanne', Reference: 'V1' })).toBe('Vanne');
    expect(label({ Id: 'x', Label: '', Reference: 'V1' })).toBe('V1 - ');
  });
});

describe('helpers', () => {
  it.each([
    ['0f8fad5b-d9cb-469f-a165-70867728950e', true],
    ['  0F8FAD5B-D9CB-469F-A165-70867728950E ', true],
    ['0f8fad5b-d9cb-469f-a165-70867728950', false],
    ['0f8fad5bd9cb469fa16570867728950e', false],
    ['0f8fad5b-d9cb-469f-a165-70867728950g', false],
    ['', false],
  ])('isUuid(%j) is %s', (text, expected) => {
    expect(isUuid(text)).toBe(expected);
  });

  const viewport = { width: 1000, height: 800 };
  it.each([
    { name: 'fits below', trigger: { top: 100, bottom: 130, left: 50, right: 250 }, align: 'left', expect: { direction: 'down', style: { top: 134, left: 50 } } },
    { name: '200 px below, 304 above', trigger: { top: 304, bottom: 600, left: 50, right: 250 }, align: 'left', expect: { direction: 'up', style: { bottom: 500, left: 50 } } },
    { name: 'room on neither side, more below', trigger: { top: 200, bottom: 550, left: 50, right: 250 }, align: 'left', expect: { direction: 'down' } },
    { name: 'room on neither side, more above', trigger: { top: 290, bottom: 600, left: 50, right: 250 }, align: 'left', expect: { direction: 'up', top: 10 } },
    { name: 'right-aligned near the left edge', trigger: { top: 100, bottom: 130, left: 0, right: 100 }, align: 'right', expect: { left: 10 } },
    { name: 'left-aligned near the right edge', trigger: { top: 100, bottom: 130, left: 900, right: 990 }, align: 'left', expect: { left: 710 } },
  ] as const)('popup: $name', ({ trigger, align, expect: wanted }) => {
    const placed = computePopupPosition({ trigger, viewport, popupWidth: 280, popupHeight: 300, gap: 4, horizontalAlign: align });
    expect(placed).toMatchObject(wanted);
  });
});
