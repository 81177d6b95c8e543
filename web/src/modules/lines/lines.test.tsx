// The page side of line tables: the flat mode's own filter and sort rules, the displayed tree
// with its expansion, the writes a move produces, and the numbers beside the lines.
import '../../kit/testing/withDom';
import { act, useEffect } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { applyCoreChanges } from '../../data/stores/applyCoreChanges';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { EntityRecord } from '../../core/coreTypes';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import type { ActiveFilter } from '../tables/filters/ActiveFilter';
import type { FilterOperator } from '../tables/filters/FILTER_OPERATORS';
import { HierarchicalLineNumber } from './components/HierarchicalLineNumber';
import { type HierarchyExpansion, useHierarchyExpansion } from './hooks/useHierarchyExpansion';
import { type LineInsertion, useHierarchicalLineInsertion } from './hooks/useHierarchicalLineInsertion';
import { useSubtreeDeletion } from './hooks/useSubtreeDeletion';
import { buildLineHierarchy } from './utils/buildLineHierarchy';
import { compareFieldValues } from './utils/compareFieldValues';
import { flattenLineHierarchy } from './utils/flattenLineHierarchy';
import { lineReorderUpdates } from './utils/lineReorderUpdates';
import { lineTree } from './utils/lineTree';
import { matchesLocalFilter } from './utils/matchesLocalFilter';
import * as coreOps from '../../core/ops.generated';

useNodeCore(['quotationLine']);
const { mount } = mountForTest();

const filter = (operator: FilterOperator | undefined, value: unknown, { spec, ...extra }: Partial<ActiveFilter> = {}): ActiveFilter => ({
  id: 'f',
  spec: { key: 'k', type: 'text', fieldName: 'V', ...spec } as ActiveFilter['spec'],
  operator,
  value,
  ...extra,
});

describe('local filter of a line table', () => {
  it.each([
    ['IsNull keeps an absent value', {}, filter('IsNull', undefined), true],
    ['IsNull drops a value', { V: 0 }, filter('IsNull', undefined), false],
    ['an empty filter value keeps everything', { V: 'x' }, filter('=', ''), true],
    ['equality is strict', { V: 1 }, filter('=', '1'), false],
    ['inequality is strict', { V: 1 }, filter('!=', '1'), true],
    ['a comparison keeps only numbers', { V: '5' }, filter('>', 3), false],
    ['a comparison reads the filter value as a number', { V: 5 }, filter('>=', '5'), true],
    ['contains ignores case', { V: 'Chaudière Murale' }, filter('Contains', 'murale'), true],
    ['like reads an absent value as empty text', {}, filter('Like', 'a'), false],
    ['starts with is a prefix test', { V: 'Raccord laiton' }, filter('StartWith', 'RACC'), true],
    ['starts with is not a substring test', { V: 'Raccord laiton' }, filter('StartWith', 'laiton'), false],
    ['the default operator of the filter spec applies', { V: 'abc' }, filter(undefined, 'B', { spec: { defaultOperator: 'Contains' } as never }), true],
    ['no operator at all means equality', { V: 'abc' }, filter(undefined, 'abc'), true],
    ['a period keeps a date inside it', { V: '2026-03-10' }, filter('Period', null, { minValue: '2026-03-01', maxValue: '2026-03-31' }), true],
    ['a period rejects a date after it', { V: '2026-04-02' }, filter('Period', null, { maxValue: '2026-03-31' }), false],
    ['a period rejects an unreadable date', { V: 'demain' }, filter('Period', null, { minValue: '2026-03-01' }), false],
  ])('%s', (_name, line, f, kept) => {
    expect(matchesLocalFilter(line as EntityRecord, f)).toBe(kept);
  });
});

describe('local sort of a line table', () => {
  const sorted = (values: unknown[], direction: 'ASC' | 'DESC') => [...values].sort((a, b) => compareFieldValues(a, b, direction));
  it.each([
    [[3, null, 1, 20], 'ASC', [1, 3, 20, null]],
    [[3, null, 1, 20], 'DESC', [20, 3, 1, null]],
    [[true, false, null], 'ASC', [false, true, null]],
    [['Ligne 10', 'ligne 2', 'Ligne 1'], 'ASC', ['Ligne 1', 'ligne 2', 'Ligne 10']],
    [['b', undefined, 'a'], 'DESC', ['b', 'a', undefined]],
  ] as const)('%j %s gives %j', (values, direction, expected) => {
    expect(sorted([...values], direction)).toEqual(expected);
  });
});

const line = (Id: string, ParentId: string | null, Position: string, Level = 0): EntityRecord => ({ Id, ParentId, Position, Level, Type: 'M' });
// r1 (a1) > c1 (a0) > g1; r1 > c2 (a0, tied with c1: ids decide); r2 (a0) first; o's parent is not listed.
const TREE = [line('r1', null, 'a1'), line('c2', 'r1', 'a0', 1), line('c1', 'r1', 'a0', 1), line('g1', 'c1', 'a0', 2), line('r2', null, 'a0'), line('o', 'gone', 'a5', 3)];

describe('displayed tree', () => {
  it('opens on the root lines in key order; a line whose parent is not listed is a root', () => {
    const { rows } = flattenLineHierarchy(buildLineHierarchy(TREE), new Set());
    expect(rows.map((r) => [r.item.Id, r.level, r.hasChildren])).toEqual([
      ['r2', 0, false],
      ['r1', 0, true],
      ['o', 0, false],
    ]);
  });

  it('walks expanded lines depth first with displayed depths and sibling positions; tied keys order by id', () => {
    const { rows, siblingPositionById } = flattenLineHierarchy(buildLineHierarchy(TREE), new Set(['r1', 'c1']));
    expect(rows.map((r) => `${r.item.Id}:${r.level}`)).toEqual(['r2:0', 'r1:0', 'c1:1', 'g1:2', 'c2:1', 'o:0']);
    expect(Object.fromEntries(siblingPositionById)).toEqual({ r2: 'first', r1: 'middle', o: 'last', c1: 'first', c2: 'last', g1: 'only' });
  });

  it('a parent cycle in stored data shows neither line and does not loop', () => {
    const cyclic = [line('a', 'b', 'a0'), line('b', 'a', 'a0'), line('r', null, 'a0')];
    expect(flattenLineHierarchy(buildLineHierarchy(cyclic), new Set(['a', 'b'])).rows.map((r) => r.item.Id)).toEqual(['r']);
  });
});

describe('expansion', () => {
  function probe(lines: EntityRecord[]) {
    const seen: HierarchyExpansion[] = [];
    function Probe() {
      const expansion = useHierarchyExpansion(lines);
      useEffect(() => void seen.push(expansion));
      return null;
    }
    mount(<Probe />);
    return { last: () => seen.at(-1)!, act: (f: (e: HierarchyExpansion) => void) => act(() => f(seen.at(-1)!)) };
  }

  it('expand all shows every line with children; expanding the ancestors of a shown line keeps the same set', async () => {
    const p = probe(TREE);
    await p.act((e) => e.expandAll());
    expect(p.last().flattenedData).toHaveLength(6);
    const before = p.last().expandedItems;
    await p.act((e) => e.expandAncestors('g1'));
    expect(p.last().expandedItems).toBe(before);
    await p.act((e) => e.collapseAll());
    await p.act((e) => e.expandAncestors('g1'));
    expect([...p.last().expandedItems].sort()).toEqual(['c1', 'r1']);
    await p.act((e) => e.toggleExpansion('c1'));
    expect(p.last().flattenedData.map((r) => r.item.Id)).toEqual(['r2', 'r1', 'c1', 'c2', 'o']);
  });
});

describe('writes of a move', () => {
  it('writes Position, ParentId and Level of each changed line, and nothing for an unchanged one', () => {
    const lines = [line('m', 'p', 'a3', 2), line('d', 'm', 'a0', 3), line('s', 'm', 'a1', 3)];
    const updates = lineReorderUpdates(
      lines,
      [
        { id: 'm', updates: { ParentId: null, Position: 'a9', Level: 0 } },
        { id: 'd', updates: { Level: 1 } },
        { id: 's', updates: { Level: 3 } },
      ],
      (l) => `key-${String(l.Id)}`,
    );
    expect(updates).toEqual([
      { id: 'key-m', updates: { Position: 'a9', ParentId: null, Level: 0 } },
      { id: 'key-d', updates: { Position: 'a0', ParentId: 'm', Level: 1 } },
    ]);
  });
});

describe('line numbers', () => {
  const store = () => getStoreByName('quotationLine')!;
  const badges = (view: HTMLElement) => [...view.querySelectorAll('[data-line-number]')].map((el) => el.getAttribute('data-line-number'));

  it('numbers the lines of one quotation, a line marked for deletion and its subtree "—", and all again when unmarked', () => {
    coreOps.loadRecords('quotationLine', [
      { Id: 'n1', QuotationId: 'q1', ParentId: null, Position: 'a0', Level: 0 },
      { Id: 'n2', QuotationId: 'q1', ParentId: null, Position: 'a1', Level: 0 },
      { Id: 'n2a', QuotationId: 'q1', ParentId: 'n2', Position: 'a0', Level: 1 },
      { Id: 'n3', QuotationId: 'q1', ParentId: null, Position: 'a2', Level: 0 },
      { Id: 'other', QuotationId: 'q2', ParentId: null, Position: 'a0', Level: 0 },
    ]);
    act(() => applyCoreChanges());
    const scope = { QuotationId: 'q1' };
    const asked = vi.spyOn(lineTree, 'lineNumbers');
    const view = mount(
      <>
        {['n1', 'n2', 'n2a', 'n3', 'other', 'missing'].map((id) => (
          <HierarchicalLineNumber key={id} store={store()} lineId={id} scope={scope} />
        ))}
      </>,
    );
    expect(badges(view)).toEqual(['1', '2', '2.1', '3', '', '']);
    // Six badges, one set of numbers per change of the store.
    expect(asked).toHaveBeenCalledTimes(1);
    act(() => store().markForDeletion('n2'));
    expect(badges(view)).toEqual(['1', '—', '—', '2', '', '']);
    expect(asked).toHaveBeenCalledTimes(2);
    asked.mockRestore();
    act(() => store().unmarkForDeletion('n2'));
    expect(badges(view)).toEqual(['1', '2', '2.1', '3', '', '']);
  });
});

describe('inserting and crossing out lines', () => {
  // p (a0) > k1 (a0), k2 (a1) > k2x; q (a1).
  const LINES = [line('p', null, 'a0'), line('k1', 'p', 'a0', 1), line('k2', 'p', 'a1', 1), line('k2x', 'k2', 'a0', 2), line('q', null, 'a1')];

  function insertion(selectedLineId: string | null) {
    const created: Record<string, unknown>[] = [];
    const registered: [string, string | null][] = [];
    let api: LineInsertion | undefined;
    function Probe() {
      api = useHierarchicalLineInsertion({
        data: LINES,
        selectedLineId,
        createLine: (fields) => (created.push(fields), `new${created.length}`),
        registerInsertion: (id, anchor) => registered.push([id, anchor]),
      });
      return null;
    }
    mount(<Probe />);
    return { api: api!, created, registered };
  }

  it('a line added with no selection is left to the creator (after the last root line); with a level-1 line selected it becomes its next sibling, one key between the two', () => {
    const none = insertion(null);
    none.api.addLine({ Label: 'x' });
    expect(none.created).toEqual([{ Label: 'x' }]);
    expect(none.registered).toEqual([['new1', null]]);

    const after = insertion('k1');
    after.api.addLine();
    const fields = after.created[0]!;
    expect(fields).toMatchObject({ ParentId: 'p', Level: 1 });
    expect(String(fields.Position) > 'a0' && String(fields.Position) < 'a1').toBe(true);
    expect(after.registered).toEqual([['new1', 'k1']]);
  });

  it('a card dropped at a target takes that parent, level and place; its tree fields win over the given ones', () => {
    const { api, created, registered } = insertion(null);
    api.dropItemAtTarget({ Label: 'card', ParentId: 'q', Level: 3 }, { rowId: 'q', level: 0, parentId: null, insertIndex: 2 });
    expect(created[0]).toMatchObject({ Label: 'card', ParentId: null, Level: 0 });
    expect(String(created[0]!.Position) > 'a1').toBe(true);
    expect(registered).toEqual([['new1', 'q']]);
  });

  it('crossing out a line crosses out its subtree, breadth first, and un-crossing restores the same lines', () => {
    const marked: string[] = [];
    const unmarked: string[] = [];
    let api: ReturnType<typeof useSubtreeDeletion> | undefined;
    function Probe() {
      api = useSubtreeDeletion({ data: LINES, markForDeletion: (id) => marked.push(id), unmarkForDeletion: (id) => unmarked.push(id) });
      return null;
    }
    mount(<Probe />);
    api!.markForDeletionCascade('p');
    api!.unmarkForDeletionCascade('k2');
    expect(marked).toEqual(['p', 'k1', 'k2', 'k2x']);
    expect(unmarked).toEqual(['k2', 'k2x']);
  });
});
