// GenericTable over the core's stores in a DOM: cell attributes, lock display, which rows a
// change re-renders, the replaceable body and leading column, handlers and focus requests.
import '../../../kit/testing/withDom';
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import type { EntityRecord } from '../../../core/coreTypes';
import { entityRequestBatcher } from '../../../data/batching/entityRequestBatcher';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { EntityLabel } from '../../../kit/search/EntityLabel';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import type { TableColumn } from '../columns/TableColumn';
import { rowRenderProbe } from '../hooks/rowRenderProbe';
import { InterventionTypeColorLabel } from '../cells/InterventionTypeColorLabel';
import { Muted } from '../cells/Muted';
import { SiteClientClientCell } from '../cells/SiteClientClientCell';
import { currencyCellTemplate } from '../cells/currencyCellTemplate';
import { primaryCurrencyCellTemplate } from '../cells/primaryCurrencyCellTemplate';
import { GenericTable } from './GenericTable';
import { GenericTableBody } from './GenericTableBody';
import { textWrapperClass } from './GenericTableCell';
import type { GenericTableBodyProps } from './GenericTableBodyProps';
import type { GenericTableProps } from './GenericTableProps';
import { layOutTableGrid } from '../../../kit/testing/layOutTableGrid';

useNodeCore(['client', 'siteClient', 'site']);
beforeAll(() => initKitTexts());

// The DOM here does no layout: the grid is given 600 pixels and each row 36, as Chromium lays them out.
beforeAll(() => layOutTableGrid(800, 600));

let root: Root | undefined;
let host: HTMLElement | undefined;
afterEach(() => {
  act(() => root?.unmount());
  host?.remove();
  root = undefined;
  rowRenderProbe.onRender = null;
});

function mount(node: ReactNode): HTMLElement {
  host = document.createElement('div');
  host.style.height = '600px';
  document.body.appendChild(host);
  root = createRoot(host);
  act(() => root!.render(node));
  return host;
}
const rerender = (node: ReactNode) => act(() => root!.render(node));

const columns: TableColumn[] = [
  { key: 'Reference', header: 'Référence', sortable: true },
  { key: 'Balance', header: 'Solde', type: 'currency', sortable: true },
  { key: 'Information', header: 'Informations', sortable: false, fkSource: 'InfoSource' },
];
const rows = (n: number) => new Map<string, EntityRecord>(Array.from({ length: n }, (_, i) => [`r${i}`, { Id: `r${i}`, Reference: `REF-${i}`, Balance: i * 10 }]));
const key = (r: EntityRecord) => String(r.Id);
const cell = (view: HTMLElement, id: string, field: string) => view.querySelector<HTMLElement>(`td[data-item-id="${id}"][data-field="${field}"]`);
const table = (props: Partial<GenericTableProps>) => <GenericTable data={rows(5)} columns={columns} keyExtractor={key} {...props} />;

describe('cells', () => {
  it('carry their row, column, record, field and source; a missing value shows "-"', () => {
    const view = mount(table({ data: new Map([['a', { Id: 'a', Reference: 'X' }]]) }));
    const info = cell(view, 'a', 'Information')!;
    expect([info.dataset.rowIndex, info.dataset.columnIndex, info.dataset.fieldSource, info.textContent]).toEqual(['0', '2', 'InfoSource', '-']);
    expect(cell(view, 'a', 'Reference')!.dataset.fieldSource).toBeUndefined();
  });

  it.each([
    ['a muted "-"', <Muted>-</Muted>, 'text-base-content/70', '-'],
    ['a date in small type', <span className="text-sm">19/03/2026 08:30</span>, 'text-sm', '19/03/2026 08:30'],
    ['an amount in figures', <span className="font-mono">12,50 €</span>, 'font-mono', '12,50 €'],
    ['an error text', <span className="text-xs text-error">invalide</span>, 'text-xs text-error', 'invalide'],
    ['a badge', <span className="badge badge-sm">Actif</span>, null, 'Actif'],
    ['a span with a title', <span className="text-sm" title="t">x</span>, null, 'x'],
    ['a muted text in italics', <Muted className="italic">{'x'}</Muted>, 'text-base-content/70 italic', 'x'],
    ['a span holding an element', <span className="text-sm"><b>x</b></span>, null, 'x'],
    ['a text', 'REF-1', null, 'REF-1'],
    ['an amount of the currency template', currencyCellTemplate(12.5, { Id: 'a' }), 'font-mono', '12,50\u00a0€'],
    ['a total of the primary currency template', primaryCurrencyCellTemplate(null, { Id: 'a' }), 'font-mono font-semibold text-primary', '0,00\u00a0€'],
  ] as const)('%s: a styled text is drawn by the cell itself with its class, anything else inside it', (_name, content, wrapperClass, text) => {
    const cols: TableColumn[] = [{ key: 'Reference', header: 'R', sortable: false, render: () => content }];
    const view = mount(table({ columns: cols, data: new Map([['a', { Id: 'a', Reference: 'X' }]]) }));
    const td = cell(view, 'a', 'Reference')!;
    expect([textWrapperClass(content), td.textContent]).toEqual([wrapperClass, text]);
    expect(td.childElementCount).toBe(wrapperClass === null && typeof content !== 'string' ? 1 : 0);
    if (wrapperClass !== null) expect(td.className.endsWith(` ${wrapperClass}`)).toBe(true);
  });

  it.each([
    ['the "-" of no value', undefined, false],
    ['a muted "-"', () => <Muted>-</Muted>, false],
    ['a text', () => 'REF-1', true],
    ['a text starting with a dash', () => '-12', true],
    ['a "-" inside an element', () => <b>-</b>, true],
  ] as const)('%s: clipped with an ellipsis only when it may not fit its column', (_name, render, clipped) => {
    const cols: TableColumn[] = [{ key: 'Reference', header: 'R', sortable: false, ...(render ? { render } : {}) }];
    const view = mount(table({ columns: cols, data: new Map([['a', { Id: 'a' }]]) }));
    const classes = cell(view, 'a', 'Reference')!.classList;
    expect([classes.contains('overflow-clip'), classes.contains('text-ellipsis'), classes.contains('whitespace-nowrap')]).toEqual([clipped, clipped, true]);
  });

  // A number in figures is 0.75 em a character at most (0.875 rem type, 16 px to the rem), in
  // the column's width less 17 pixels of padding and border.
  it.each([
    ['an amount that fits', 100, <span className="font-mono">12,50 €</span>, false],
    ['an amount of seven characters in 90 pixels', 90, <span className="font-mono">-150,00</span>, true],
    ['an amount too long for its column', 100, <span className="font-mono">1 250,00 €</span>, true],
    ['a rate, its sign counted twice', 85, <span className="font-mono">12,5 %</span>, true],
    ['a rate in a wider column', 100, <span className="font-mono">12,5 %</span>, false],
    ['an amount in the base type size', 100, <span className="font-mono text-base">-150,00</span>, true],
    ['the same amount in the table\'s type size', 100, <span className="font-mono">-150,00</span>, false],
    ['a reference in figures', 100, <span className="font-mono">ART0001</span>, true],
    ['an amount not in figures', 100, <span className="text-sm">12,50 €</span>, true],
    ['a number as a text', 100, '12', true],
  ] as const)('%s: clipped unless it surely fits its column', (_name, width, content, clipped) => {
    const cols: TableColumn[] = [{ key: 'Reference', header: 'R', sortable: false, width: `${width}px`, render: () => content }];
    const view = mount(table({ columns: cols, data: new Map([['a', { Id: 'a' }]]) }));
    expect(cell(view, 'a', 'Reference')!.classList.contains('overflow-clip')).toBe(clipped);
  });

  it('every number is clipped while a column is being resized, the drag writing its width into the page', () => {
    const cols: TableColumn[] = [{ key: 'Reference', header: 'R', sortable: false, width: '100px', render: () => <span className="font-mono">12,50 €</span> }];
    const view = mount(table({ columns: cols, data: new Map([['a', { Id: 'a' }]]) }));
    const clipped = () => cell(view, 'a', 'Reference')!.classList.contains('overflow-clip');
    expect(clipped()).toBe(false);
    act(() => view.querySelector('[data-column-resize-handle]')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0, clientX: 100 })));
    expect(clipped()).toBe(true);
    act(() => document.dispatchEvent(new MouseEvent('mousemove', { clientX: 20 })));
    act(() => document.dispatchEvent(new MouseEvent('mouseup')));
    // Narrowed to the smallest width, it no longer surely fits.
    expect(clipped()).toBe(true);
  });

  function Wrapped() {
    return <div>REF-1</div>;
  }

  // One line of text fills the row with its padding (no second layout to centre it); what may
  // be taller than the line (an element, the base type size) stays centred, so no row grows.
  it.each([
    ['the "-" of no value', undefined, true],
    ['a text', () => 'REF-1', true],
    ['a number', () => 12, true],
    ['a muted "-"', () => <Muted>-</Muted>, true],
    ['a date in small type', () => <span className="text-sm">19/03/2026</span>, true],
    ['a text in the base type size', () => <span className="text-base">Grand</span>, false],
    ['a badge', () => <span className="badge badge-sm">Actif</span>, false],
    ['a text inside an element', () => <b>REF-1</b>, false],
    ['a record label', () => <EntityLabel storeName="client" id={null} />, true],
    ['a record label given a class', () => <EntityLabel storeName="client" id={null} className="text-base" />, false],
    ["a client-at-site's reference", () => <SiteClientClientCell siteClientId={null} mode="reference" />, true],
    ['an intervention type with its colour', () => <InterventionTypeColorLabel interventionTypeId={null} />, true],
    ['another component', () => <Wrapped />, false],
  ] as const)('%s: padded to the row height only when it is one line of text', (_name, render, padded) => {
    const cols: TableColumn[] = [{ key: 'Reference', header: 'R', sortable: false, ...(render ? { render } : {}) }];
    const view = mount(table({ columns: cols, data: new Map([['a', { Id: 'a' }]]) }));
    expect(cell(view, 'a', 'Reference')!.classList.contains('generic-table-text')).toBe(padded);
  });

  it('compact rows have the small table style; a leading column adds a header cell and counts in the width', () => {
    const view = mount(table({ compact: true, leadingColumnWidth: '40px' }));
    const element = view.querySelector('table')!;
    expect(element.className).toBe('table table-xs');
    expect(element.style.width).toBe('calc(384px + 40px)');
    expect(view.querySelectorAll('thead th')).toHaveLength(4);
    // Assistive technology is told every column, the leading one counted first.
    expect(element.getAttribute('aria-colcount')).toBe('4');
    expect([...view.querySelectorAll('thead th')].map((th) => th.getAttribute('aria-colindex'))).toEqual(['1', '2', '3', '4']);
    expect([...view.querySelectorAll('tbody tr[data-index="0"] td[data-field]')].map((td) => td.getAttribute('aria-colindex'))).toEqual(['2', '3', '4']);
  });

  it('under lock display the cells the locks refuse are marked read-only, never on crossed-out rows', () => {
    const store = getStoreByName('client')!;
    store.addItemsToCache([...rows(3).values()].map((r) => ({ ...r })));
    const data = new Map([...store.itemsCache]);
    const view = mount(table({ data, entityName: 'client', showLocks: true, isMarkedForDeletion: (id) => id === 'r2' }));
    expect(view.querySelector('tbody')!.dataset.showLocks).toBe('true');
    expect(cell(view, 'r0', 'Balance')!.dataset.readonly).toBe('true');
    expect(cell(view, 'r0', 'Reference')!.dataset.readonly).toBeUndefined();
    expect(cell(view, 'r2', 'Balance')!.dataset.readonly).toBeUndefined();
    rerender(table({ data, entityName: 'client', showLocks: false }));
    expect(cell(view, 'r0', 'Balance')!.dataset.readonly).toBeUndefined();
  });

  it('a column that is not editable, or not for that row, is read-only under lock display', () => {
    const cols: TableColumn[] = [
      { key: 'Reference', header: 'R', sortable: true, editable: false },
      { key: 'Balance', header: 'B', sortable: true, editable: (r) => Number(r.Balance) > 10 },
    ];
    const view = mount(table({ columns: cols, showLocks: true }));
    expect(['r0', 'r3'].map((id) => [cell(view, id, 'Reference')!.dataset.readonly, cell(view, id, 'Balance')!.dataset.readonly])).toEqual([
      ['true', 'true'],
      ['true', undefined],
    ]);
  });

  it('zebra stripes on odd rows, not under lock display nor on selected or crossed-out rows', () => {
    const view = mount(table({ isMarkedForDeletion: (id) => id === 'r3' }));
    const classes = () => [...view.querySelectorAll('tbody tr[data-index]')].map((r) => r.className.includes('bg-base-200'));
    expect(classes()).toEqual([false, true, false, false, false]);
    act(() => cell(view, 'r1', 'Reference')!.click());
    expect(classes()).toEqual([false, false, false, false, false]);
    expect(view.querySelector('tr[data-index="3"]')!.className).toContain('line-through');
  });
});

describe('what re-renders', () => {
  it('one changed record re-renders its row only; a click re-renders only the rows whose selection moved', () => {
    let data = rows(8);
    const view = mount(table({ data }));
    const renders: string[] = [];
    rowRenderProbe.onRender = (k) => renders.push(k);
    data = new Map(data);
    data.set('r4', { ...data.get('r4')!, Reference: 'CHANGED' });
    rerender(table({ data }));
    expect(renders).toEqual(['r4']);
    expect(cell(view, 'r4', 'Reference')!.textContent).toBe('CHANGED');
    renders.length = 0;
    act(() => cell(view, 'r2', 'Reference')!.click());
    expect(renders).toEqual(['r2']);
    renders.length = 0;
    act(() => cell(view, 'r6', 'Reference')!.click());
    expect(renders.sort()).toEqual(['r2', 'r6']);
  });

  it('a cell drawn from several fields of its record follows a change of any of them', () => {
    // A grouped cell has no field of its own: only its record tells it changed (a command that
    // sets a cancellation date on a row whose amounts were already marked modified).
    const grouped: TableColumn[] = [...columns, { key: '_grouped.Financial', header: 'Financier', render: (_v, r) => `${String(r.Balance)} · ${String(r.CancellationDate ?? '—')}` }];
    let data = rows(3);
    const view = mount(table({ data, columns: grouped }));
    expect(cell(view, 'r1', '_grouped.Financial')!.textContent).toBe('10 · —');
    data = new Map(data);
    data.set('r1', { ...data.get('r1')!, CancellationDate: '2026-12-25' });
    rerender(table({ data, columns: grouped }));
    expect(cell(view, 'r1', '_grouped.Financial')!.textContent).toBe('10 · 2026-12-25');
    expect(cell(view, 'r1', 'Reference')!.textContent).toBe('REF-1');
  });

  it('the extra actions are asked for again when the selection changes, not when a page of rows arrives', () => {
    const asked: string[][] = [];
    const extraActions = vi.fn(({ selectedRows }: { selectedRows: ReadonlySet<string> }) => {
      asked.push([...selectedRows]);
      return [{ id: 'go', tooltip: 'Go', icon: null, onClick: () => undefined }];
    });
    const view = mount(table({ data: new Map(), extraActions }));
    rerender(table({ data: rows(6), extraActions }));
    rerender(table({ data: rows(8), extraActions }));
    expect(asked).toEqual([[]]);
    act(() => cell(view, 'r3', 'Reference')!.click());
    rerender(table({ data: rows(7), extraActions }));
    expect(asked).toEqual([[], ['r3']]);
  });
});

/** Waits past the frame and the idle moment after which a table's first rows get their margins. */
const marginsDrawn = () => act(async () => new Promise((r) => setTimeout(r, 120)));

describe('the first rows', () => {
  it('are drawn with the rows and columns in view alone; the margins beyond each side come once the page is idle after that frame', async () => {
    // Ten columns of 200 pixels in a grid of 800 (four in view), 200 rows of 36 in 600 (17 in view).
    const wide: TableColumn[] = Array.from({ length: 10 }, (_, i) => ({ key: `F${i}`, header: `F${i}`, sortable: false, width: 200 }));
    const data = new Map<string, EntityRecord>(Array.from({ length: 200 }, (_, i) => [`r${i}`, Object.fromEntries([['Id', `r${i}`], ...wide.map((c) => [c.key, `${c.key}-${i}`])])]));
    const observer = globalThis.ResizeObserver;
    vi.stubGlobal('ResizeObserver', undefined);
    let view: HTMLElement;
    try {
      view = mount(table({ data, columns: wide }));
    } finally {
      vi.stubGlobal('ResizeObserver', observer);
    }
    const keys = (cells: NodeListOf<Element>, attribute: string) => [...cells].map((cell) => cell.getAttribute(attribute));
    const spans = (row: string) => [...view.querySelectorAll(`${row} > .generic-table-gap`)].map((gap) => (gap as HTMLTableCellElement).colSpan);
    // The header draws the columns the rows draw, with the same empty cells beside them; each
    // drawn header and cell says which of the ten it is, the table that there are ten.
    const drawn = () => ({
      rows: view.querySelectorAll('tbody tr[data-index]').length,
      columns: keys(view.querySelectorAll('tbody tr[data-index="0"] td[data-field]'), 'data-field'),
      headers: keys(view.querySelectorAll('thead th[data-column-key]'), 'data-column-key'),
      headerNumbers: keys(view.querySelectorAll('thead th[data-column-key]'), 'aria-colindex'),
      cellNumbers: keys(view.querySelectorAll('tbody tr[data-index="0"] td[data-field]'), 'aria-colindex'),
      headerGaps: spans('thead tr'),
      rowGaps: spans('tbody tr[data-index="0"]'),
      count: view.querySelector('table')!.getAttribute('aria-colcount'),
    });
    const window = (first: number, last: number, rows: number) => {
      const fields = wide.slice(first, last + 1).map((c) => c.key);
      const numbers = fields.map((_, i) => String(first + i + 1));
      const gaps = [...(first > 0 ? [first] : []), ...(last < 9 ? [9 - last] : [])];
      return { rows, columns: fields, headers: fields, headerNumbers: numbers, cellNumbers: numbers, headerGaps: gaps, rowGaps: gaps, count: '10' };
    };
    const scrollTo = (left: number) => async () => {
      const grid = view.querySelector<HTMLElement>('[data-table-grid]')!;
      grid.scrollLeft = left;
      await act(async () => {
        grid.dispatchEvent(new Event('scroll'));
        await new Promise((r) => setTimeout(r, 50));
      });
    };
    const cases: [string, () => Promise<unknown>, ReturnType<typeof window>][] = [
      ['first frame', async () => undefined, window(0, 3, 17)],
      // 12 rows below the view, and the columns that reach into 240 pixels beyond its right edge.
      ['once idle', marginsDrawn, window(0, 5, 17 + 12)],
      // Scrolled to the last column: 1,200 to 2,000 in view, from 960 with the margin.
      ['scrolled to the end', scrollTo(1200), window(4, 9, 17 + 12)],
    ];
    for (const [name, wait, expected] of cases) {
      await wait();
      expect([name, drawn()]).toEqual([name, expected]);
    }
  });
});

describe('scrolling', () => {
  it('scroll steps that keep the window\'s rows draw neither the body nor a row again; a longer scroll draws the body once and only the new rows', async () => {
    let bodies = 0;
    const Counted = (props: GenericTableBodyProps) => {
      bodies++;
      return <GenericTableBody {...props} />;
    };
    // Without a resize observer the grid is taken on and measured at once (this DOM's never reports).
    const observer = globalThis.ResizeObserver;
    vi.stubGlobal('ResizeObserver', undefined);
    let view: HTMLElement;
    try {
      view = mount(table({ data: rows(200), bodyComponent: Counted }));
    } finally {
      vi.stubGlobal('ResizeObserver', observer);
    }
    const grid = view.querySelector<HTMLElement>('[data-table-grid]')!;
    const shown = () => [...view.querySelectorAll<HTMLElement>('tbody tr[data-index]')].map((r) => Number(r.dataset.index));
    await marginsDrawn();
    const scrollTo = async (top: number) => {
      grid.scrollTop = top;
      await act(async () => {
        grid.dispatchEvent(new Event('scroll'));
        await new Promise((r) => setTimeout(r, 20));
      });
    };
    await scrollTo(0);
    const renders: string[] = [];
    rowRenderProbe.onRender = (k) => renders.push(k);
    // A row down: the window takes two rows more ahead than it needs, so the next two steps
    // keep it.
    await scrollTo(36);
    const before = shown();
    bodies = 0;
    renders.length = 0;
    for (const top of [72, 108]) await scrollTo(top);
    expect([bodies, renders, shown()]).toEqual([0, [], before]);
    // Twenty rows down: rows leave above and new ones come below, each drawn once.
    await scrollTo(20 * 36);
    const after = shown();
    expect(bodies).toBe(1);
    expect(after[0]).toBeGreaterThan(0);
    expect(renders.sort()).toEqual(after.filter((i) => !before.includes(i)).map((i) => `r${i}`).sort());
  });
});

describe('scrolling, when rows are drawn', () => {
  it.each([
    // Seventeen rows show; twelve more are drawn below them.
    ['a step of four rows, which shows rows drawn: after the next paint', 4, false],
    ['a jump of a hundred rows, past those drawn: in the scroll event', 100, true],
  ])('%s', async (_name, rowsDown, inTheEvent) => {
    const observer = globalThis.ResizeObserver;
    vi.stubGlobal('ResizeObserver', undefined);
    let view: HTMLElement;
    try {
      view = mount(table({ data: rows(200) }));
    } finally {
      vi.stubGlobal('ResizeObserver', observer);
    }
    await marginsDrawn();
    const grid = view.querySelector<HTMLElement>('[data-table-grid]')!;
    const shown = () => [...view.querySelectorAll<HTMLElement>('tbody tr[data-index]')].map((r) => Number(r.dataset.index));
    const before = shown();
    let inEvent: number[] = [];
    await act(async () => {
      grid.scrollTop = rowsDown * 36;
      grid.dispatchEvent(new Event('scroll'));
      inEvent = shown();
      // Past the next frame and the task after it.
      await new Promise((r) => setTimeout(r, 60));
    });
    const after = shown();
    // Either way the rows change, to those of the new position.
    expect(after).not.toEqual(before);
    expect(after).toContain(rowsDown + 16);
    expect(inEvent).toEqual(inTheEvent ? after : before);
  });
});

describe('outlines of marked cells', () => {
  const bandsOf = (view: HTMLElement, id: string) => columns.map((c) => cell(view, id, c.key)?.dataset.bands ?? null);
  const modifiedBy = (marks: Record<string, string[]>) => (key: string, column: string) => marks[key]?.includes(column) ?? false;

  // Keys: colour (p modified, e invalid), then 1 for each outlined edge: top, bottom, left, right.
  it.each([
    ['a lone cell: every edge', { r2: ['Balance'] }, [], { r2: [null, 'p1111', null] }],
    ['a column of two: joined between the rows', { r2: ['Reference'], r3: ['Reference'] }, [], { r2: ['p1011', null, null], r3: ['p0111', null, null] }],
    [
      'an L of three: each cell on its outer edges only',
      { r2: ['Reference'], r3: ['Reference', 'Balance'] },
      [],
      { r2: ['p1011', null, null], r3: ['p0110', 'p1101', null] },
    ],
    ['a created row joins the modified cell above it', { r1: ['Balance'] }, ['r2'], { r1: [null, 'p1011', null], r2: ['p1110', 'p0100', 'p1101'] }],
  ] as const)('%s', (_name, marks, created, expected) => {
    const view = mount(table({ data: rows(6), isCellModified: modifiedBy(marks), isCreatedItem: (id) => (created as readonly string[]).includes(id) }));
    for (const [id, bands] of Object.entries(expected)) expect([id, bandsOf(view, id)]).toEqual([id, bands]);
  });

  it('a block keeps its outline as it scrolls: the first row drawn joins the row above it that is not drawn', async () => {
    const every = (_key: string, column: string) => column === 'Reference';
    const observer = globalThis.ResizeObserver;
    vi.stubGlobal('ResizeObserver', undefined);
    let view: HTMLElement;
    try {
      view = mount(table({ data: rows(200), isCellModified: every }));
    } finally {
      vi.stubGlobal('ResizeObserver', observer);
    }
    await marginsDrawn();
    const grid = view.querySelector<HTMLElement>('[data-table-grid]')!;
    grid.scrollTop = 40 * 36;
    await act(async () => {
      grid.dispatchEvent(new Event('scroll'));
      await new Promise((r) => setTimeout(r, 20));
    });
    const drawn = [...view.querySelectorAll<HTMLElement>('tbody tr[data-index]')].map((r) => r.querySelector<HTMLElement>('td[data-field="Reference"]')!.dataset.bands);
    expect(Number(view.querySelector<HTMLElement>('tbody tr[data-index]')!.dataset.index)).toBeGreaterThan(0);
    expect(new Set(drawn)).toEqual(new Set(['p0011']));
  });

  it('a row whose neighbour gains or loses a mark draws its outline again', () => {
    const view = mount(table({ data: rows(6), isCellModified: modifiedBy({ r2: ['Reference'], r3: ['Reference'] }) }));
    expect(cell(view, 'r2', 'Reference')!.dataset.bands).toBe('p1011');
    expect(cell(view, 'r2', 'Reference')!.style.backgroundImage.match(/var\(--color-primary\)/g)).toHaveLength(3);
    rerender(table({ data: rows(6), isCellModified: modifiedBy({ r2: ['Reference'] }) }));
    expect([cell(view, 'r2', 'Reference')!.dataset.bands, cell(view, 'r3', 'Reference')!.dataset.bands]).toEqual(['p1111', undefined]);
    expect(cell(view, 'r3', 'Reference')!.style.backgroundImage).toBe('');
    rerender(table({ data: rows(6), isCellModified: modifiedBy({ r1: ['Reference'], r2: ['Reference'] }) }));
    expect(cell(view, 'r2', 'Reference')!.dataset.bands).toBe('p0111');
  });
});

describe('body, handlers and requests', () => {
  it('a body component gets the displayed rows, the window and the handlers', () => {
    let seen: GenericTableBodyProps | undefined;
    function Body(props: GenericTableBodyProps) {
      seen = props;
      return (
        <tbody onClick={props.handlers.onClick}>
          {props.virtualItems.map((v) => (
            <tr key={v.key} data-index={v.index}>
              <td data-row-index={v.index} data-column-index={0} data-custom="">
                {props.rows[v.index]!.key}
              </td>
            </tr>
          ))}
        </tbody>
      );
    }
    const view = mount(table({ bodyComponent: Body, createdItemIds: new Set(['r9']), getCachedItem: (k) => (k === 'r9' ? { Id: 'r9' } : undefined) }));
    expect(seen!.rows.map((r) => r.key)).toEqual(['r9', 'r0', 'r1', 'r2', 'r3', 'r4']);
    expect(view.querySelectorAll('td[data-custom]')).toHaveLength(6);
    act(() => view.querySelector<HTMLElement>('td[data-row-index="2"]')!.click());
    expect([...seen!.selectedRows]).toEqual(['r1']);
  });

  it('double and middle clicks reach their handlers with the record; a middle press is cancelled', () => {
    const calls: string[] = [];
    const view = mount(table({ onRowDoubleClick: (r) => calls.push(`double ${r.Id}`), onRowMiddleClick: (r) => calls.push(`middle ${r.Id}`) }));
    const target = cell(view, 'r1', 'Balance')!;
    act(() => {
      target.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
      target.dispatchEvent(new MouseEvent('auxclick', { bubbles: true, button: 1 }));
    });
    const press = new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 1 });
    act(() => {
      target.dispatchEvent(press);
    });
    expect(calls).toEqual(['double r1', 'middle r1']);
    expect(press.defaultPrevented).toBe(true);
  });

  it('a focus request for a row not displayed yet is served once the row shows, while the tick is the same', () => {
    const changes: string[][] = [];
    const props = { onSelectionChange: (c: { selectedRows: ReadonlySet<string> }) => changes.push([...c.selectedRows]) };
    const view = mount(table({ ...props, focusRowRequest: { rowId: 'r7', tick: 1 } }));
    expect(view.querySelectorAll('tr.row-selected')).toHaveLength(0);
    rerender(table({ ...props, data: rows(8), focusRowRequest: { rowId: 'r7', tick: 1 } }));
    expect(changes.at(-1)).toEqual(['r7']);
    // The same tick again is not served twice.
    act(() => cell(view, 'r0', 'Reference')!.click());
    rerender(table({ ...props, data: rows(9), focusRowRequest: { rowId: 'r7', tick: 1 } }));
    expect(changes.at(-1)).toEqual(['r0']);
  });
});

describe('relation watch', () => {
  it('a rendered cell over a chain asks for the missing record and shows it when it arrives', () => {
    const ask = vi.spyOn(entityRequestBatcher, 'requestEntityById').mockImplementation(() => undefined);
    const chain = [
      { store: 'siteClient', fk: 'SiteClientId' },
      { store: 'site', fk: 'SiteId' },
    ];
    const siteName = (record: EntityRecord) => {
      const link = getStoreByName('siteClient')!.getById(String(record.SiteClientId));
      return String(getStoreByName('site')!.getById(String(link?.SiteId))?.Name ?? '…');
    };
    const cols: TableColumn[] = [{ key: 'site.Name', header: 'Site', sortable: false, render: (_v, r) => siteName(r), relationWatch: { chain } }];
    const view = mount(table({ columns: cols, data: new Map([['a', { Id: 'a', SiteClientId: 'sc1' }]]) }));
    expect(cell(view, 'a', 'site.Name')!.textContent).toBe('…');
    expect(ask).toHaveBeenLastCalledWith('siteClient', 'sc1', ['site']);
    act(() => getStoreByName('siteClient')!.addItemsToCache([{ Id: 'sc1', SiteId: 's1' }]));
    expect(ask).toHaveBeenLastCalledWith('site', 's1', []);
    act(() => getStoreByName('site')!.addItemsToCache([{ Id: 's1', Name: 'Chaufferie nord' }]));
    expect(cell(view, 'a', 'site.Name')!.textContent).toBe('Chaufferie nord');
    ask.mockRestore();
  });
});

describe('an empty table', () => {
  const pager = (over: Partial<NonNullable<GenericTableProps['pagination']>>) => ({
    displayedItemIds: [],
    currentPage: 1,
    totalPages: 0,
    isLoading: false,
    previousPage: () => undefined,
    nextPage: () => undefined,
    goToPage: () => undefined,
    ...over,
  });

  it.each([
    ['a list without rows', pager({}), 'Aucun résultat', 'Page 1 sur 1'],
    ['a list still loading its first page', pager({ isLoading: true }), null, 'Page 1 sur 1'],
    ['a list of rows', pager({ displayedItemIds: ['r0'], totalPages: 3 }), null, 'Page 1 sur 3'],
  ] as const)('%s: says %s, on %s', (_name, pagination, empty, page) => {
    const view = mount(table({ pagination, data: rows(1) }));
    expect(view.querySelector('[data-table-empty]')?.textContent ?? null).toBe(empty);
    expect(view.querySelector('[data-page-label]')!.textContent).toBe(page);
  });
});
