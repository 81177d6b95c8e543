// Selection rules, the key map and the copied text of the generic table, as pure functions.
import { describe, expect, it } from 'vitest';
import type { TableColumn } from '../columns/TableColumn';
import type { DisplayedRow } from '../utils/DisplayedRow';
import { makeCellKey } from '../utils/makeCellKey';
import { initialTableMode } from './initialTableMode';
import { matchTableKey, type TableKeyContext, type TableKeyPress } from './matchTableKey';
import { selectionActions } from './selectionActions';
import { selectionCopyText } from './selectionCopyText';

const rows: DisplayedRow[] = ['a', 'b', 'c', 'd', 'e'].map((key, i) => ({ key, record: { Id: key, Code: `C${i}`, Name: `N${i}`, Qty: i } }));
const plain = { shift: false, toggle: false };
const ctrl = { shift: false, toggle: true };
const shift = { shift: true, toggle: false };
const none = () => false;

describe('row mode clicks', () => {
  it('a plain click selects the row alone, Ctrl toggles, Shift adds the range from the anchor to what was selected', () => {
    let s = selectionActions.initial('rows');
    s = selectionActions.clickRow(s, rows, 0, plain);
    s = selectionActions.clickRow(s, rows, 4, ctrl);
    s = selectionActions.clickRow(s, rows, 2, shift);
    // Anchor 4 (the Ctrl click), range 2..4, added to a and e.
    expect([...s.selectedRows].sort()).toEqual(['a', 'c', 'd', 'e']);
    expect(s.rowAnchor).toBe(4);
    s = selectionActions.clickRow(s, rows, 4, ctrl);
    expect([...s.selectedRows].sort()).toEqual(['a', 'c', 'd']);
    s = selectionActions.clickRow(s, rows, 1, plain);
    expect([...s.selectedRows]).toEqual(['b']);
  });

  it('Shift without an anchor acts as a plain click', () => {
    const s = selectionActions.clickRow(selectionActions.initial('rows'), rows, 3, shift);
    expect([...s.selectedRows]).toEqual(['d']);
    expect(s.rowAnchor).toBe(3);
  });
});

describe('cell mode clicks', () => {
  const cells = (s: { selectedCells: ReadonlySet<string> }) => [...s.selectedCells];
  it('Ctrl+click in another column starts a new selection of that one cell', () => {
    let s = selectionActions.initial('cells');
    s = selectionActions.clickCell(s, rows, 0, 'Code', plain);
    s = selectionActions.clickCell(s, rows, 1, 'Code', ctrl);
    expect(cells(s)).toEqual([makeCellKey('a', 'Code'), makeCellKey('b', 'Code')]);
    s = selectionActions.clickCell(s, rows, 2, 'Name', ctrl);
    expect(cells(s)).toEqual([makeCellKey('c', 'Name')]);
    expect(s.cellAnchor).toEqual({ rowIndex: 2, columnKey: 'Name' });
  });

  it('Shift+click makes the column range from the anchor, upwards too, and keeps the anchor', () => {
    let s = selectionActions.clickCell(selectionActions.initial('cells'), rows, 3, 'Qty', plain);
    s = selectionActions.clickCell(s, rows, 1, 'Qty', shift);
    expect(cells(s)).toEqual(['d', 'c', 'b'].map((k) => makeCellKey(k, 'Qty')));
    expect(s.cellAnchor).toEqual({ rowIndex: 3, columnKey: 'Qty' });
  });

  it('a dragged rectangle leaves crossed-out rows out', () => {
    const s = selectionActions.dragRectangle(
      selectionActions.initial('cells'),
      rows,
      ['Code', 'Name', 'Qty'],
      { rowIndex: 3, columnIndex: 2 },
      { rowIndex: 1, columnIndex: 1 },
      (key) => key === 'c',
    );
    expect(cells(s).sort()).toEqual([makeCellKey('b', 'Name'), makeCellKey('b', 'Qty'), makeCellKey('d', 'Name'), makeCellKey('d', 'Qty')].sort());
  });

  it('rows that went away leave the selection; an emptied selection forgets its row anchor', () => {
    let s = selectionActions.clickRow(selectionActions.initial('rows'), rows, 1, plain);
    s = selectionActions.clickRow(s, rows, 2, ctrl);
    const kept = selectionActions.prune(s, new Set(['a', 'c']));
    expect([...kept.selectedRows]).toEqual(['c']);
    const emptied = selectionActions.prune(s, new Set(['a']));
    expect(emptied.selectedRows.size).toBe(0);
    expect(emptied.rowAnchor).toBeNull();
    expect(selectionActions.prune(kept, new Set(['a', 'c']))).toBe(kept);
  });
});

it.each([
  [undefined, undefined, 'rows'],
  ['cells', undefined, 'cells'],
  [undefined, ['cells'], 'cells'],
  ['rows', ['cells'], 'cells'],
] as const)('opening mode: default %s, available %j → %s', (defaultMode, available, expected) => {
  expect(initialTableMode(defaultMode, available)).toBe(expected);
});

describe('the key map', () => {
  const press = (key: string, extra: Partial<TableKeyPress> = {}): TableKeyPress => ({ key, code: '', ctrlKey: false, metaKey: false, shiftKey: false, ...extra });
  const rowsMode: TableKeyContext = { mode: 'rows', editOpen: false, hasContainer: true, canAddMany: true, canOpen: true };
  const editing: TableKeyContext = { ...rowsMode, mode: 'cells', editOpen: true };
  it.each([
    ['Tab toggles the mode', press('Tab'), rowsMode, 'TOGGLE_MODE'],
    ['Shift+Tab toggles too', press('Tab', { shiftKey: true }), editing, 'TOGGLE_MODE'],
    ['Ctrl+Tab while editing moves right', press('Tab', { ctrlKey: true }), editing, 'APPLY_EDIT_TAB'],
    ['Ctrl+Tab in row mode does nothing', press('Tab', { ctrlKey: true }), rowsMode, null],
    ['Cmd+S saves', press('s', { metaKey: true }), rowsMode, 'SAVE'],
    ['Ctrl+Space adds', press(' ', { ctrlKey: true, code: 'Space' }), rowsMode, 'ADD'],
    ['Ctrl+& on the physical 1 adds many', press('&', { ctrlKey: true, code: 'Digit1' }), rowsMode, 'ADD_MANY'],
    ['Ctrl+numeric pad 9 adds many', press('9', { ctrlKey: true, code: 'Numpad9' }), rowsMode, 'ADD_MANY'],
    ['Ctrl+0 adds nothing', press('à', { ctrlKey: true, code: 'Digit0' }), rowsMode, null],
    ['Escape in row mode clears', press('Escape'), rowsMode, 'CLEAR_SELECTION'],
    ['Escape while editing cancels', press('Escape'), editing, 'CANCEL_EDIT'],
    ['Escape in cell mode without an edit does nothing', press('Escape'), { ...editing, editOpen: false }, null],
    ['Delete crosses out in row mode', press('Delete'), rowsMode, 'DELETE'],
    ['Delete in cell mode does nothing', press('Delete'), editing, null],
    ['Enter opens in row mode', press('Enter'), rowsMode, 'OPEN_SELECTED'],
    ['Enter without an open handler does nothing', press('Enter'), { ...rowsMode, canOpen: false }, null],
    ['Enter while editing applies', press('Enter'), editing, 'APPLY_EDIT'],
    ['Ctrl+C copies', press('c', { ctrlKey: true }), editing, 'COPY'],
    ['a letter does nothing', press('x'), rowsMode, null],
  ])('%s', (_name, keyPress, context, expected) => {
    expect(matchTableKey(keyPress, context)?.name ?? null).toBe(expected);
  });

  it('the digit is the count, read from the physical key', () => {
    expect(matchTableKey(press('é', { ctrlKey: true, code: 'Digit2' }), rowsMode)).toEqual({ name: 'ADD_MANY', count: 2 });
    expect(matchTableKey(press('Enter', { shiftKey: true }), editing)).toEqual({ name: 'APPLY_EDIT', backwards: true });
  });
});

describe('copied text', () => {
  function Label({ id }: { id: string }) {
    return <span>{`label of ${id}`}</span>;
  }
  const columns: TableColumn[] = [
    { key: 'Code', header: 'Code', sortable: true },
    { key: 'Name', header: 'Nom', sortable: true, render: (v) => <b>{'« '}{String(v)}<i>{' »'}</i></b> },
    { key: 'Qty', header: 'Qté', sortable: true, render: (v) => <Label id={String(v)} /> },
  ];

  it('two rows of three columns give a header line and two lines, in displayed order', () => {
    let s = selectionActions.clickRow(selectionActions.initial('rows'), rows, 3, plain);
    s = selectionActions.clickRow(s, rows, 1, ctrl);
    expect(selectionCopyText(s, rows, columns)).toBe('Code\tNom\tQté\nC1\t« N1 »\t1\nC3\t« N3 »\t3');
  });

  it('cells of one column are copied in selection order without a header', () => {
    let s = selectionActions.clickCell(selectionActions.initial('cells'), rows, 4, 'Code', plain);
    s = selectionActions.clickCell(s, rows, 0, 'Code', ctrl);
    s = selectionActions.clickCell(s, rows, 2, 'Code', ctrl);
    expect(selectionCopyText(s, rows, columns)).toBe('C4\nC0\nC2');
  });

  it('cells of several columns: their headers, then one line per row with "" where nothing is selected', () => {
    const s = { ...selectionActions.initial('cells'), selectedCells: new Set([makeCellKey('b', 'Qty'), makeCellKey('a', 'Code')]) };
    expect(selectionCopyText(s, rows, columns)).toBe('Code\tQté\nC0\t\n\t1');
  });

  it('nothing selected copies nothing', () => {
    expect(selectionCopyText(selectionActions.initial('rows'), rows, columns)).toBeNull();
    expect(selectionCopyText(selectionActions.initial('cells'), rows, columns)).toBeNull();
  });

  it.each([
    ['a plain value from the render', () => 'texte', 'texte'],
    ['an element with text of its own', () => <span>{'A'}<span>{'B'}</span></span>, 'AB'],
    ['an empty element: the raw value', () => <span />, 'raw'],
    ['null: the raw value', () => null, 'raw'],
  ])('%s', (_name, render, expected) => {
    const s = { ...selectionActions.initial('cells'), selectedCells: new Set([makeCellKey('a', 'X')]) };
    const withRaw: DisplayedRow[] = [{ key: 'a', record: { X: 'raw' } }];
    expect(selectionCopyText(s, withRaw, [{ key: 'X', header: 'X', sortable: false, render }])).toBe(expected);
  });
});
