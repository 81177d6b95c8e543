// The cell-edit state over the core's formulas, the editors' commits, adding rows, crossing
// out with the refusal summary, save and revert all.
import '../../../kit/testing/withDom';
import { act, type ReactNode, useRef } from 'react';
import { createRoot } from 'react-dom/client';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import type { TableColumn } from '../columns/TableColumn';
import { makeCellKey } from '../utils/makeCellKey';
import { addAnchorOf } from './addAnchorOf';
import { barValueOf } from './barValueOf';
import { BooleanCellEditor } from './BooleanCellEditor';
import type { CellUpdate } from './CellUpdate';
import { colorEditorHex } from './colorEditorHex';
import { convertCellValue } from './convertCellValue';
import { isInstantCommit } from './isInstantCommit';
import { flushPendingEdits } from '../../../kit/form/flushPendingEdits';
import { useArticleChoice } from './useArticleChoice';
import { usePendingEditTriggers } from './usePendingEditTriggers';
import { type CellEdit, useCellEditState } from './useCellEditState';
import { type RowEditing, type RowEditingInputs, useRowEditing } from './useRowEditing';
import { mountPerTest } from '../../../kit/testing/mountPerTest';

useNodeCore(['collectiveContractDeadline', 'quotationLine', 'article', 'componentArticle', 'deviceType']);
beforeAll(() => initKitTexts());

const { mount, rerender } = mountPerTest();

const col = (key: string, type: TableColumn['type'], extra: Partial<TableColumn> = {}): TableColumn => ({ key, header: key, type, sortable: true, ...extra });

/** A table's edit state over fixed rows and a fixed selection, handed back to the test. */
function editOver(rows: Record<string, EntityRecord>, columns: TableColumn[], selected: string[], onBatch?: (u: CellUpdate[]) => void) {
  const out: { edit?: CellEdit } = {};
  function Probe() {
    const barInputRef = useRef<HTMLElement | null>(null);
    out.edit = useCellEditState({
      columns,
      rowByKey: (key) => rows[key],
      firstRowKey: () => Object.keys(rows)[0],
      selectedCells: () => selected,
      onUpdateItemsBatch: onBatch,
      barInputRef,
    });
    return <span data-preview="">{out.edit.formulaPreview}</span>;
  }
  const view = mount(<Probe />);
  return { edit: () => out.edit!, preview: () => view.querySelector('[data-preview]')!.textContent };
}

describe('numeric cells', () => {
  const rows = { a: { Id: 'a', Qty: 5 }, b: { Id: 'b', Qty: 7 }, c: { Id: 'c', Qty: 12.5 } };
  const cells = ['a', 'b', 'c'].map((r) => makeCellKey(r, 'Qty'));

  it('adds 10 to each of three cells with "+10" then Enter, previewing the first cell', () => {
    const onBatch = vi.fn();
    const { edit, preview } = editOver(rows, [col('Qty', 'number')], cells, onBatch);
    act(() => edit().startEditing('Qty', cells));
    expect(edit().state.barValue).toBe('5');
    act(() => edit().setBarValue('+10'));
    expect(preview()).toBe('5 → 15.00 (appliqué à chaque cellule)');
    act(() => edit().fill());
    expect(onBatch).toHaveBeenCalledWith([
      { id: 'a', updates: { Qty: 15 } },
      { id: 'b', updates: { Qty: 17 } },
      { id: 'c', updates: { Qty: 22.5 } },
    ]);
    expect(edit().state.editing).toBe(false);
  });

  it.each([
    ['', 0, 'an emptied cell writes 0'],
    ['1,5', 1.5, 'the comma is the decimal separator'],
    ['*2', 10, 'relative to the cell'],
    ['(-5)', -5, 'a negative number in parentheses'],
    ['1/0', 1, 'an invalid formula writes its leading number'],
  ])('writes %j as %j (%s)', (text, expected) => {
    const onBatch = vi.fn();
    const { edit } = editOver(rows, [col('Qty', 'number')], [cells[0]!], onBatch);
    act(() => edit().startEditing('Qty', [cells[0]!]));
    act(() => edit().setBarValue(text));
    act(() => edit().applyEdit());
    expect(onBatch).toHaveBeenCalledWith([{ id: 'a', updates: { Qty: expected } }]);
  });

  it('writes nothing for a text that is no number, and the preview says why', () => {
    const onBatch = vi.fn();
    const { edit, preview } = editOver(rows, [col('Qty', 'currency')], [cells[0]!], onBatch);
    act(() => edit().startEditing('Qty', [cells[0]!]));
    act(() => edit().setBarValue('abc'));
    expect(preview()).toBe("Ce texte n'est pas un nombre : la cellule garde sa valeur");
    act(() => edit().applyEdit());
    expect(onBatch).not.toHaveBeenCalled();
  });

  it('closes without writing when the user did not edit, but a fill copies the first value', () => {
    const onBatch = vi.fn();
    const { edit } = editOver(rows, [col('Qty', 'number')], cells, onBatch);
    act(() => edit().startEditing('Qty', cells));
    act(() => edit().applyEdit());
    expect(onBatch).not.toHaveBeenCalled();
    act(() => edit().startEditing('Qty', cells));
    act(() => edit().fill());
    expect(onBatch.mock.calls[0]![0].map((u: CellUpdate) => u.updates.Qty)).toEqual([5, 5, 5]);
  });
});

describe('the bar value and instant commits', () => {
  it.each([
    [col('Name', 'text'), { Name: null }, ''],
    [col('Name', 'text'), { Name: 42 }, '42'],
    [col('Done', 'boolean'), { Done: true }, true],
    [col('Day', 'date'), { Day: null }, null],
    [col('ClientId', 'text', { relation: {} }), { ClientId: 'c1' }, 'c1'],
    // A number with the interface language's decimal mark (French here), as the formulas read it.
    [col('Qty', 'number'), { Qty: 1234.5 }, '1234,5'],
    [col('Price', 'currency'), { Price: -0.25 }, '-0,25'],
    [col('Qty', 'number'), { Qty: null }, ''],
  ])('%#: a cell opens with its value', (column, record, expected) => {
    expect(barValueOf(column, record as EntityRecord)).toBe(expected);
  });

  it.each([
    [col('a', 'boolean'), true],
    [col('a', 'date'), true],
    [col('a', 'text', { relation: {} }), true],
    [col('a', 'number'), false],
    [col('a', 'datetime'), false],
    [col('a', 'boolean', { instantCommit: false }), false],
    [col('a', 'text', { instantCommit: true }), true],
  ])('%#: instant commit', (column, expected) => {
    expect(isInstantCommit(column)).toBe(expected);
  });

  it.each([
    [col('d', 'date'), '', null],
    [col('d', 'date'), '2026-01-05', '2026-01-05'],
    [col('r', 'number', { relation: {} }), '', null],
    [col('t', 'text'), '', ''],
  ])('%#: converts an empty or set value', (column, value, expected) => {
    expect(convertCellValue(column, value, 'old')).toEqual({ write: true, value: expected });
  });

  it('"Cocher" over five boolean cells writes true to the five and keeps the edit open', () => {
    const rows = Object.fromEntries(['1', '2', '3', '4', '5'].map((id) => [id, { Id: id, Done: false }]));
    const cells = Object.keys(rows).map((id) => makeCellKey(id, 'Done'));
    const onBatch = vi.fn();
    const { edit } = editOver(rows, [col('Done', 'boolean')], cells, onBatch);
    act(() => edit().startEditing('Done', cells));
    const host = document.createElement('div');
    document.body.appendChild(host);
    const editorRoot = createRoot(host);
    act(() => editorRoot.render(<BooleanCellEditor value={edit().state.barValue} onChange={edit().setBarValue} readOnly={false} inputRef={{ current: null }} commit={edit().commit} />));
    const check = host.querySelector<HTMLButtonElement>('[data-boolean-choice="true"]')!;
    expect(check.textContent).toBe('Cocher');
    expect(check.getAttribute('data-autofocus')).toBe('true');
    act(() => check.click());
    expect(onBatch).toHaveBeenCalledTimes(1);
    expect(onBatch.mock.calls[0]![0]).toEqual(cells.map((_, i) => ({ id: String(i + 1), updates: { Done: true } })));
    expect(edit().state).toMatchObject({ editing: true, currentColumn: 'Done', barValue: true });
    act(() => editorRoot.unmount());
  });

  it('skips rows whose column is not editable for them', () => {
    const rows = { a: { Id: 'a', Qty: 1, Locked: true }, b: { Id: 'b', Qty: 2, Locked: false } };
    const cells = [makeCellKey('a', 'Qty'), makeCellKey('b', 'Qty')];
    const onBatch = vi.fn();
    const { edit } = editOver(rows, [col('Qty', 'number', { editable: (r) => r.Locked !== true })], cells, onBatch);
    act(() => edit().startEditing('Qty', cells));
    act(() => edit().setBarValue('9'));
    act(() => edit().fill());
    expect(onBatch).toHaveBeenCalledWith([{ id: 'b', updates: { Qty: 9 } }]);
  });
});

describe('relation cells', () => {
  it('write a device type only to the rows of its brand', () => {
    getStoreByName('deviceType')!.addItemsToCache([
      { Id: 't1', BrandId: 'b1', Label: 'Chaudière murale' },
      { Id: 't0', BrandId: null, Label: 'Sans marque' },
    ]);
    const rows = { r1: { Id: 'r1', BrandId: 'b1' }, r2: { Id: 'r2', BrandId: 'b2' }, r3: { Id: 'r3', BrandId: null } };
    const cells = Object.keys(rows).map((r) => makeCellKey(r, 'DeviceTypeId'));
    const column = col('DeviceTypeId', 'text', {
      relation: { targetStore: 'deviceType', dependsOn: { parentField: 'BrandId', targetField: 'BrandId', requireParent: true, includeUnassigned: false } },
    });
    const onBatch = vi.fn();
    const { edit } = editOver(rows, [column], cells, onBatch);
    act(() => edit().startEditing('DeviceTypeId', cells));
    act(() => edit().setBarValue('t1'));
    expect(onBatch.mock.calls).toEqual([[[{ id: 'r1', updates: { DeviceTypeId: 't1' } }]]]);
    // A type without a brand goes to no row that has one.
    act(() => edit().setBarValue('t0'));
    const brandless = onBatch.mock.calls.slice(1).flatMap(([updates]) => updates.map((u: CellUpdate) => u.id));
    expect(brandless).not.toContain('r1');
    expect(brandless).not.toContain('r2');
    onBatch.mockClear();
    act(() => edit().setBarValue(''));
    expect(onBatch.mock.calls[0]![0]).toEqual(['r1', 'r2', 'r3'].map((id) => ({ id, updates: { DeviceTypeId: null } })));
  });
});

describe('colour cells', () => {
  it.each([
    [0xff8800, '#ff8800'],
    [0, '#000000'],
    [null, null],
    ['', null],
    [true, null],
    [Number.NaN, null],
  ])('%j shows as %j', (value, expected) => {
    expect(colorEditorHex(value)).toBe(expected);
  });
});

/** The row actions of a table over fixed rows. */
function rowEditingOver(inputs: Partial<RowEditingInputs>) {
  const out: { rows?: RowEditing } = {};
  function Probe() {
    out.rows = useRowEditing({
      surface: { readOnly: false },
      mode: 'rows',
      displayedRowKeys: [],
      selectedRowKeys: [],
      addAnchor: () => null,
      clearSelection: () => undefined,
      selectRow: () => undefined,
      ...inputs,
    });
    return null;
  }
  mount(<Probe />);
  return () => out.rows!;
}

describe('adding rows', () => {
  it('Ctrl+3 after one selected row adds three rows each after the previous, then selects the third', () => {
    let n = 0;
    const created: [Record<string, unknown>, unknown][] = [];
    const inserted: [string, string | null][] = [];
    const selectRow = vi.fn();
    const rows = rowEditingOver({
      onCreateItem: (values, options) => {
        created.push([values, options]);
        return `new${++n}`;
      },
      registerInsertion: (id, after) => inserted.push([id, after]),
      addAnchor: () => addAnchorOf('rows', [], ['r1', 'r7']),
      selectRow,
    });
    act(() => rows().addRows!(3));
    expect(created).toEqual([[{}, { openSheet: false }], [{}, { openSheet: false }], [{}, { openSheet: false }]]);
    expect(inserted).toEqual([['new1', 'r7'], ['new2', 'new1'], ['new3', 'new2']]);
    expect(selectRow).toHaveBeenCalledWith('new3');
    act(() => rows().addRows!(1));
    expect(created[3]).toEqual([{}, {}]);
  });

  it('stops at the first refused creation and is not offered in a read-only sheet', () => {
    const onCreateItem = vi.fn().mockReturnValueOnce('x').mockReturnValueOnce(null);
    const rows = rowEditingOver({ onCreateItem, mode: 'cells' });
    act(() => rows().addRows!(5));
    expect(onCreateItem).toHaveBeenCalledTimes(2);
    expect(rowEditingOver({ onCreateItem, surface: { readOnly: true } })().addRows).toBeUndefined();
  });

  it.each([
    ['cells', ['a::X', 'a::Y'], [], 'a'],
    ['cells', ['a::X', 'b::X'], [], null],
    ['rows', [], [], null],
  ] as const)('%s mode anchor of %j', (mode, cells, rowsInOrder, expected) => {
    expect(addAnchorOf(mode, cells, rowsInOrder)).toBe(expected);
  });
});

describe('saving from the table', () => {
  it('saves through the whole-table save when there is one, else each shown row in order', async () => {
    const onSave = vi.fn(async () => undefined);
    const onSaveItem = vi.fn(async (_key: string) => undefined);
    const both = rowEditingOver({ onSave, onSaveItem, displayedRowKeys: ['a', 'b'] });
    await act(() => both().save!());
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(onSaveItem).not.toHaveBeenCalled();
    const byRow = rowEditingOver({ onSaveItem, displayedRowKeys: ['a', 'b', 'c'] });
    await act(() => byRow().save!());
    expect(onSaveItem.mock.calls.map(([key]) => key)).toEqual(['a', 'b', 'c']);
  });
});

describe('crossing out', () => {
  const DEADLINE = 'collectiveContractDeadline';
  const rowsKeys = ['d1', 'd2'];
  const cache = () =>
    getStoreByName(DEADLINE)!.addItemsToCache([
      { Id: 'd1', Deadline: '2026-01-01', InvoiceId: null },
      { Id: 'd2', Deadline: '2026-02-01', InvoiceId: '0190a1b2-0000-7000-8000-0000000000f1' },
    ]);

  it('strikes out the allowed row of two and names the refused one', async () => {
    cache();
    const marked = new Set<string>();
    const clearSelection = vi.fn();
    const rows = rowEditingOver({
      entityName: DEADLINE,
      displayedRowKeys: rowsKeys,
      selectedRowKeys: rowsKeys,
      isMarkedForDeletion: (k) => marked.has(k),
      onMarkForDeletion: (k) => marked.add(k),
      clearSelection,
    });
    expect(rows().isCrossOutDisabled).toBe(false);
    act(() => rows().crossOutSelected!());
    expect([...marked]).toEqual(['d1']);
    expect(clearSelection).toHaveBeenCalled();
    const dialog = document.body.textContent ?? '';
    expect(dialog).toContain("1 ligne(s) sur 2 n'ont pas pu être supprimées :");
    expect(dialog).toContain("Échéance facturée : elle n'est plus modifiable");
  });

  it('is disabled with the one shared reason when no selected row may go', () => {
    cache();
    const rows = rowEditingOver({
      entityName: DEADLINE,
      displayedRowKeys: rowsKeys,
      selectedRowKeys: ['d2'],
      onMarkForDeletion: () => undefined,
    });
    expect(rows().isCrossOutDisabled).toBe(true);
    expect(rows().crossOutDisabledReason).toBe("Échéance facturée : elle n'est plus modifiable");
  });

  it('keeps its own marks until a save or a revert, and logs a failed save', async () => {
    const onSave = vi.fn().mockRejectedValue(new Error('down'));
    const rows = rowEditingOver({ displayedRowKeys: ['a', 'b', 'c'], selectedRowKeys: ['a', 'b', 'c'], onMarkForDeletion: () => undefined, onSave });
    act(() => rows().crossOutSelected!());
    expect(rows().crossedOutCount).toBe(3);
    expect(rows().isCrossedOut('b')).toBe(true);
    await act(async () => rows().save!());
    expect(rows().crossedOutCount).toBe(0);
    expect(console.error).toHaveBeenCalledWith('[Table] Save failed:', expect.any(Error));
  });

  it('revert all runs the caller\'s revert and unmarks every marked displayed row', () => {
    const marked = new Set(['a', 'c']);
    const onRevertAll = vi.fn();
    const clearSelection = vi.fn();
    const rows = rowEditingOver({
      displayedRowKeys: ['a', 'b', 'c'],
      isMarkedForDeletion: (k) => marked.has(k),
      onMarkForDeletion: (k) => marked.add(k),
      onUnmarkForDeletion: (k) => marked.delete(k),
      onRevertAll,
      clearSelection,
    });
    expect(rows().crossedOutCount).toBe(2);
    act(() => rows().revertAll!());
    expect(onRevertAll).toHaveBeenCalledTimes(1);
    expect(marked.size).toBe(0);
    expect(clearSelection).toHaveBeenCalled();
  });
});

describe('article editors', () => {
  function chooserOver(itemId: string, onChange: (v: unknown) => void) {
    const out: { choose?: (v: unknown) => void } = {};
    function Probe({ id }: { id: string }) {
      out.choose = useArticleChoice('quotationLine', 'ArticleId', id, onChange);
      return null;
    }
    mount(<Probe id={itemId} />);
    return { choose: (v: unknown) => out.choose!(v), moveTo: (id: string) => rerender(<Probe id={id} />) };
  }
  const settle = () => act(async () => new Promise((resolve) => setTimeout(resolve, 0)));

  beforeEach(() => {
    getStoreByName('quotationLine')!.addItemsToCache([{ Id: 'l1' }, { Id: 'l2' }]);
    getStoreByName('article')!.addItemsToCache([
      { Id: 'p1', Type: 'P', Reference: 'P1', Label: 'Piece' },
      { Id: 'p2', Type: 'P', Reference: 'P2', Label: 'Piece 2' },
    ]);
  });

  it('lets only the latest of two quick choices through', async () => {
    const onChange = vi.fn();
    const { choose } = chooserOver('l1', onChange);
    choose('p1');
    choose('p2');
    await settle();
    expect(onChange.mock.calls).toEqual([['p2']]);
  });

  it('writes an empty choice at once, and a choice into the line store once the editor moved on', async () => {
    const onChange = vi.fn();
    const { choose, moveTo } = chooserOver('l1', onChange);
    choose('');
    expect(onChange.mock.calls).toEqual([[null]]);
    choose('p1');
    moveTo('l2');
    await settle();
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(getStoreByName('quotationLine')!.getById('l1')!.ArticleId).toBe('p1');
  });
});

describe('leaving an edit', () => {
  function Triggers({ editing, userEdited, applyEdit }: { editing: boolean; userEdited: boolean; applyEdit: () => void }) {
    const container = useRef<HTMLDivElement>(null);
    usePendingEditTriggers(container, 't1', true, { currentColumn: 'Qty', barValue: '4', editing, userEdited }, applyEdit);
    return <div ref={container} data-table="" />;
  }
  function mountInApp(node: ReactNode) {
    const app = document.createElement('div');
    app.id = 'root';
    document.body.appendChild(app);
    const outside = document.createElement('button');
    app.appendChild(outside);
    const popup = document.createElement('div');
    document.body.appendChild(popup);
    mount(node, app.appendChild(document.createElement('div')));
    return { outside, popup };
  }

  it('writes the typed value on the flush of its own tab\'s save only', () => {
    const applyEdit = vi.fn();
    mountInApp(<Triggers editing userEdited applyEdit={applyEdit} />);
    flushPendingEdits('t2');
    expect(applyEdit).not.toHaveBeenCalled();
    flushPendingEdits('t1');
    expect(applyEdit).toHaveBeenCalledTimes(1);
  });

  it('does not write on a flush when the user typed nothing', () => {
    const applyEdit = vi.fn();
    mountInApp(<Triggers editing userEdited={false} applyEdit={applyEdit} />);
    flushPendingEdits('t1');
    expect(applyEdit).not.toHaveBeenCalled();
  });

  it('applies on a press elsewhere in the application, not in a pop-up outside it nor in the table', () => {
    const applyEdit = vi.fn();
    const { outside, popup } = mountInApp(<Triggers editing userEdited applyEdit={applyEdit} />);
    const press = (target: Element) => act(() => target.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    press(popup);
    press(document.querySelector('[data-table]')!);
    expect(applyEdit).not.toHaveBeenCalled();
    press(outside);
    expect(applyEdit).toHaveBeenCalledTimes(1);
  });
});
