// The typed wrappers over the core's line-tree, view, formula and list-row operations, as
// the page will call them: each answers in the shape its types promise.
import { beforeAll, describe, expect, it } from 'vitest';
import { attachCore } from '../src/core/callCore';
import { CoreError } from '../src/core/CoreError';
import type { RowFilter } from '../src/core/types/lines';
import { cellFormula } from '../src/modules/editing/utils/cellFormula';
import { lineTree } from '../src/modules/lines/utils/lineTree';
import { listRows } from '../src/modules/lists/utils/listRows';
import { viewPresets } from '../src/modules/views/utils/viewPresets';
import { loadNodeCore } from '../tools/nodeCore.ts';

beforeAll(async () => {
  attachCore(await loadNodeCore());
});

const lines = [
  { Id: 'A', ParentId: null, Position: 'a0', Level: 0, Type: 'O' },
  { Id: 'A1', ParentId: 'A', Position: 'a0', Level: 1, Type: 'M' },
  { Id: 'B', ParentId: null, Position: 'a1', Level: 0, Type: 'P' },
  { Id: 'C', ParentId: null, Position: 'a2', Level: 0, Type: 'M' },
];

describe('line tree', () => {
  it.each([
    [100, 0],
    [170, 1],
    [250, 2],
    [320, 3],
  ])('a handle %i px from the left edge asks for level %i', (offset, level) => {
    expect(lineTree.requestedLevelFromMouseX(40 + offset, 40)).toBe(level);
  });

  it('resolves a row drag over the displayed rows, never under a piece line', () => {
    const rows = lineTree.visibleLineRows(lines, ['A']);
    expect(rows.map((row) => [row.item.Id, row.level])).toEqual([
      ['A', 0],
      ['A1', 1],
      ['B', 0],
      ['C', 0],
    ]);
    const drop = lineTree.resolveRowDrop(lines, rows, 'C', 170, 0, { kind: 'row', draggedId: 'A1' }, { name: 'lineTree' });
    expect(drop).toMatchObject({ level: 0, parentId: null, isClamped: true, dropType: 'level-0' });
  });

  it('writes one key for a move and nothing for a move in place', () => {
    expect(lineTree.applyDrop(lines, 'C', null, 2)).toEqual({ changed: false, updates: [] });
    const move = lineTree.applyDrop(lines, 'C', 'A', 1);
    expect(move.updates).toEqual([{ id: 'C', updates: { ParentId: 'A', Position: 'a1', Level: 1 } }]);
  });

  it('throws a CoreError when no order key can be made, so that callers clean up in finally', () => {
    const broken = [
      { Id: 'P', ParentId: null, Position: '1' },
      { Id: 'R', ParentId: null, Position: 'a5' },
    ];
    expect(() => lineTree.applyDrop(broken, 'R', null, 0)).toThrow(CoreError);
  });
});

describe('views and presets', () => {
  it('names the built-in presets and keeps one favourite', () => {
    expect(viewPresets.listPresets('view', [], 'clients', [])[0]).toMatchObject({ id: '__default__', name: 'Vue par defaut' });
    expect(viewPresets.listPresets('filter', [], 'clients', [])[0]?.name).toBe('Filtre par defaut');
    const records = [
      { Id: 'v1', ListType: 'clients', IsDefault: true },
      { Id: 'v2', ListType: 'clients', IsDefault: false },
    ];
    expect(viewPresets.toggleFavoriteUpdates('view', records, 'clients', 'v2')).toEqual([
      { id: 'v2', updates: { IsDefault: true } },
      { id: 'v1', updates: { IsDefault: false } },
    ]);
  });

  it('leaves unreadable content alone unless the user edited it', () => {
    const stored = '{"v":2,"filters":[{"key":"k","operator":"Unknown"}]}';
    expect(viewPresets.presetContentToWrite(stored, '{"v":2,"filters":[]}', false, false)).toBeNull();
    expect(viewPresets.presetContentToWrite(stored, '{"v":2,"filters":[]}', false, true)).toBe('{"v":2,"filters":[]}');
  });
});

describe('cell formulas', () => {
  it.each([
    ['*2', 7, 14],
    ['+10', 7, 17],
    ['/3', 9, 3],
    ['x*2', 7, 14],
    ['10*2', 7, 20],
    ['-5', 7, 2],
    ['(-5)', 7, -5],
    ['1/0', 7, null],
    ['(1+2', 7, null],
  ])('"%s" over %d gives %s', (text, base, result) => {
    expect(cellFormula.evaluateFormula(text, base)).toBe(result);
  });

  it('writes nothing for text it cannot read, and says why', () => {
    expect(cellFormula.numericCellValue('abc', 8)).toEqual({ write: false, reason: 'notANumber' });
    expect(cellFormula.numericCellValue('1,5', 8)).toEqual({ write: true, value: 1.5 });
    expect(cellFormula.formulaPreview('+10', 5, 3).text).toBe('5 → 15.00 (appliqué à chaque cellule)');
  });
});

describe('list rows', () => {
  it('matches "dup" in Dupont and Adupre', () => {
    const filter: RowFilter = { spec: { key: 'name', type: 'text', fieldName: 'Name' }, operator: 'Contains', value: 'dup' };
    const { records } = listRows.filterRecords([filter], [{ Name: 'Dupont' }, { Name: 'Adupre' }, { Name: 'Martin' }]);
    expect(records.map((record) => record.Name)).toEqual(['Dupont', 'Adupre']);
  });

  it('keys cached server pages by endpoint, filter tree, sort and page', () => {
    expect(listRows.pageCacheKey('invoiceLine', { Operator: 'AND', Conditions: [] }, null, 2)).toBe(
      'invoiceLine|{"Operator":"AND","Conditions":[]}|null|p2',
    );
  });
});
