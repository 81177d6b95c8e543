// A view's columns arranged over a list's available columns: the view's order, widths, sort and
// visibility on the list's own column objects, kept from one opening of the list to the next.
import { beforeAll, describe, expect, it } from 'vitest';
import { attachCore } from '../src/core/callCore';
import { arrangeColumns } from '../src/modules/lists/utils/arrangeColumns';
import type { ListColumn } from '../src/modules/lists/utils/ListColumn';
import type { ViewColumn } from '../src/modules/views/utils/viewPresetTypes';
import { loadNodeCore } from '../tools/nodeCore.ts';

beforeAll(async () => {
  attachCore(await loadNodeCore());
});

const render = () => 'cell';
const all = [
  { key: 'Name', width: 200, render },
  { key: 'City', width: 120 },
  { key: 'Phone', width: 100, sortDirection: 'ASC' },
] as unknown as ListColumn[];

const shown = (columns: readonly ListColumn[]) =>
  columns.filter((c) => c.visible).map((c) => [c.key, c.width, c.sortDirection ?? null]);

describe('arrangeColumns', () => {
  it.each<[string, ViewColumn[], unknown[]]>([
    ['the view order and widths', [{ key: 'City', width: 80 }, { key: 'Name' }], [['City', 80, null], ['Name', 200, null]]],
    ['a sort of the view, none of the column kept', [{ key: 'Phone' }, { key: 'Name', sortDirection: 'DESC' }], [['Phone', 100, null], ['Name', 200, 'DESC']]],
  ])('%s', (_, view, expected) => {
    expect(shown(arrangeColumns(view, all))).toEqual(expected);
  });

  it('answers the same columns for the same view, other ones for a changed width, and never alters the list\'s own', () => {
    const view: ViewColumn[] = [{ key: 'Name', width: 150 }, { key: 'City' }];
    const first = arrangeColumns(view, all);
    expect(arrangeColumns([{ key: 'Name', width: 150 }, { key: 'City' }], all)).toBe(first);
    const wider = arrangeColumns([{ key: 'Name', width: 300 }, { key: 'City' }], all);
    expect(shown(wider)[0]).toEqual(['Name', 300, null]);
    expect(shown(first)[0]).toEqual(['Name', 150, null]);
    expect((first.find((c) => c.key === 'Name') as unknown as { render: unknown }).render).toBe(render);
    expect(all.map((c) => [c.width, (c as { visible?: boolean }).visible])).toEqual([[200, undefined], [120, undefined], [100, undefined]]);
  });
});
