// The column header: sort labels and entries, the width field, the menu's placement and widths.
import '../../../kit/testing/withDom';
import { act, useRef } from 'react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import type { TableColumn } from '../columns/TableColumn';
import { clampColumnWidth } from './clampColumnWidth';
import { menuPosition } from './menuPosition';
import type { SortState } from '../components/GenericTableProps';
import { sortLabelKeys } from './sortLabelKeys';
import { tableText } from '../editing/tableText';
import { TableHeader } from './TableHeader';
import { useColumnWidths } from './useColumnWidths';
import type { ColumnWindow } from '../utils/columnWindowOf';
import { mountPerTest } from '../../../kit/testing/mountPerTest';

beforeAll(() => initKitTexts());

const { mount, rerender } = mountPerTest();

const col = (key: string, extra: Partial<TableColumn> = {}): TableColumn => ({ key, header: key, type: 'text', sortable: true, ...extra });

describe('sort labels', () => {
  it.each([
    [{ type: 'text' }, 'Tri croissant (A - Z)', 'Tri decroissant (Z - A)'],
    [{ type: 'currency' }, 'Tri croissant (0 - 9)', 'Tri decroissant (9 - 0)'],
    [{ type: 'date' }, 'Tri croissant (ancien - recent)', 'Tri decroissant (recent - ancien)'],
    [{ type: 'boolean' }, 'Tri croissant (non - oui)', 'Tri decroissant (oui - non)'],
    [{ type: 'datetime' }, 'Tri croissant', 'Tri decroissant'],
    [{ type: 'number', relation: {} }, 'Tri croissant (A - Z)', 'Tri decroissant (Z - A)'],
  ] as const)('%j sorts with "%s" and "%s"', (column, asc, desc) => {
    const keys = sortLabelKeys(column as Pick<TableColumn, 'type' | 'relation'>);
    expect([tableText(keys.asc), tableText(keys.desc)]).toEqual([asc, desc]);
  });
});

describe('widths', () => {
  it.each([
    [60, 85],
    [85, 85],
    [400.4, 400],
    [5000, 1000],
  ])('%f is applied as %i', (width, applied) => {
    expect(clampColumnWidth(width)).toBe(applied);
  });

  it.each([
    [{ left: 300, right: 340, bottom: 20 }, { top: 24, left: 140 }],
    [{ left: 10, right: 50, bottom: 20 }, { top: 24, left: 10 }],
  ])('the menu under %j lies at %j', (button, position) => {
    expect(menuPosition(button)).toEqual(position);
  });
});

function HeaderTable({ columns, sortState, onSortChange, columnWindow }: { columns: TableColumn[]; sortState?: SortState | null; onSortChange?: (s: SortState | null) => void; columnWindow?: ColumnWindow | null }) {
  const table = useRef<HTMLTableElement>(null);
  const widths = useColumnWidths(table);
  return (
    <table ref={table} style={{ width: '256px' }}>
      <TableHeader columns={columns} mode="rows" widths={widths} sortState={sortState} onSortChange={onSortChange} columnWindow={columnWindow} />
    </table>
  );
}

describe('the column menu', () => {
  const openMenu = (view: HTMLElement, key: string) =>
    act(() => view.querySelector<HTMLButtonElement>(`[data-column-key="${key}"] [data-column-options]`)!.click());
  const submitWidth = (text: string) => {
    const input = document.querySelector<HTMLInputElement>('[data-column-width-input]')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => input.form!.requestSubmit());
  };
  const header = (view: HTMLElement, key: string) => view.querySelector<HTMLElement>(`[data-column-key="${key}"]`)!;

  it('applies 60 as 85 pixels, refuses 900, and closes either way', () => {
    const view = mount(<HeaderTable columns={[col('Name'), col('Date', { type: 'date' })]} />);
    openMenu(view, 'Date');
    submitWidth('60');
    expect(header(view, 'Date').style.width).toBe('85px');
    expect(document.querySelector('[data-column-menu]')).toBeNull();
    openMenu(view, 'Date');
    submitWidth('900');
    expect(header(view, 'Date').style.width).toBe('85px');
    expect(document.querySelector('[data-column-menu]')).toBeNull();
    expect(header(view, 'Name').style.width).toBe('128px');
  });

  it('reports the chosen sort on the sort field and offers its removal once sorted', () => {
    const onSortChange = vi.fn();
    const columns = [col('ClientName', { sortField: 'Client.Name' })];
    const view = mount(<HeaderTable columns={columns} onSortChange={onSortChange} />);
    openMenu(view, 'ClientName');
    expect(document.querySelector('[data-sort-entry="none"]')).toBeNull();
    act(() => document.querySelector<HTMLButtonElement>('[data-sort-entry="DESC"]')!.click());
    expect(onSortChange).toHaveBeenCalledWith({ field: 'Client.Name', direction: 'DESC' });
    expect(document.querySelector('[data-column-menu]')).toBeNull();

    rerender(<HeaderTable columns={columns} onSortChange={onSortChange} sortState={{ field: 'Client.Name', direction: 'DESC' }} />);
    expect(view.querySelector('[data-sort-icon="DESC"]')).not.toBeNull();
    openMenu(view, 'ClientName');
    act(() => document.querySelector<HTMLButtonElement>('[data-sort-entry="none"]')!.click());
    expect(onSortChange).toHaveBeenLastCalledWith(null);
  });

  it('offers no sorting for a column that is not sortable, and shows a lock on a read-only one', () => {
    const view = mount(<HeaderTable columns={[col('Code', { sortable: false, editable: false })]} onSortChange={() => undefined} />);
    expect(view.querySelector('[data-header-lock]')).not.toBeNull();
    openMenu(view, 'Code');
    expect(document.querySelector('[data-sort-entry]')).toBeNull();
    expect(document.querySelector('[data-column-width-input]')).not.toBeNull();
  });

  it('closes on a press outside it or a scroll', () => {
    const view = mount(<HeaderTable columns={[col('Name')]} />);
    openMenu(view, 'Name');
    act(() => document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(document.querySelector('[data-column-menu]')).toBeNull();
    openMenu(view, 'Name');
    act(() => window.dispatchEvent(new Event('scroll')));
    expect(document.querySelector('[data-column-menu]')).toBeNull();
  });

  it('closes when its column leaves the columns drawn, and stays closed when it comes back', () => {
    const columns = ['A', 'B', 'C', 'D'].map((k) => col(k));
    const view = mount(<HeaderTable columns={columns} columnWindow={{ first: 0, last: 1 }} />);
    openMenu(view, 'B');
    expect(document.querySelector('[data-column-menu]')).not.toBeNull();
    rerender(<HeaderTable columns={columns} columnWindow={{ first: 2, last: 3 }} />);
    expect([header(view, 'B'), document.querySelector('[data-column-menu]')]).toEqual([null, null]);
    rerender(<HeaderTable columns={columns} columnWindow={{ first: 0, last: 1 }} />);
    expect(document.querySelector('[data-column-menu]')).toBeNull();
  });
});

describe('dragging a resize handle', () => {
  it.each([
    [-500, 85],
    [40, 168],
    [5000, 1000],
  ])('by %i px gives %i px', (travel, expected) => {
    const view = mount(<HeaderTable columns={[col('Name')]} />);
    const handle = view.querySelector<HTMLElement>('[data-column-resize-handle]')!;
    act(() => handle.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0, clientX: 200 })));
    act(() => document.dispatchEvent(new MouseEvent('mousemove', { clientX: 200 + travel })));
    expect(view.querySelector<HTMLElement>('[data-column-key="Name"]')!.style.width).toBe(`${expected}px`);
    act(() => document.dispatchEvent(new MouseEvent('mouseup', {})));
    expect(view.querySelector<HTMLElement>('[data-column-key="Name"]')!.style.width).toBe(`${expected}px`);
    expect(document.body.style.cursor).toBe('');
  });
});
