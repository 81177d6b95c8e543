// A search's rows as list items: titles where the section or subsection changes, single rows
// packed as many to a grid line as the grid has columns, a declared line of several rows or a
// full-width row alone on its line, and the last item of each section closing its card.
import { describe, expect, it } from 'vitest';
import type { ParameterDescriptor } from '../adminCatalogues';
import { resultItems } from './searchResultItems';

const row = (name: string, section: string, subsection: string, extra: Partial<ParameterDescriptor> = {}): ParameterDescriptor => ({
  name, section, subsection, control: 'text', ...extra,
});
const REGISTRY = [
  row('a', 'ventes', 'devis'),
  row('b', 'ventes', 'devis'),
  row('c', 'ventes', 'devis'),
  row('m1', 'ventes', 'devis', { row: 'margins' }),
  row('m2', 'ventes', 'devis', { row: 'margins' }),
  row('d', 'ventes', 'devis'),
  row('wide', 'ventes', 'devis', { fullWidth: true }),
  row('e', 'ventes', 'factures'),
  row('f', 'planning', 'bons'),
];

// Each item as text: "§section", "¶section/subsection", or its grid line's rows ("*" when full), "." when it closes its card.
const shape = (indices: number[], columns: number) =>
  resultItems(indices, REGISTRY, columns).map((item) => {
    const text = item.kind === 'section' ? `§${item.section}` : item.kind === 'subsection' ? `¶${item.section}/${item.subsection}` : `${item.full ? '*' : ''}${item.lines.map((l) => l.map((r) => r.row.name).join('+')).join(' ')}`;
    return item.last ? `${text}.` : text;
  });

const ALL = REGISTRY.map((_, i) => i);
const CASES: [string, number[], number, string[]][] = [
  ['three columns: two lines of single rows around the declared line, the wide row alone', ALL, 3, ['§ventes', '¶ventes/devis', 'a b c', '*m1+m2', 'd', '*wide', '¶ventes/factures', 'e.', '§planning', '¶planning/bons', 'f.']],
  ['one column: every row on a line of its own', [0, 1, 5], 1, ['§ventes', '¶ventes/devis', 'a', 'b', 'd.']],
  ['a declared line found with one of its rows only is a single row', [2, 3, 5], 3, ['§ventes', '¶ventes/devis', 'c m1 d.']],
  ['a declared line after a packed row moves out to its own line', [0, 3, 4], 3, ['§ventes', '¶ventes/devis', 'a', '*m1+m2.']],
  ['nothing found: no item', [], 3, []],
];

describe('the search results of the parameter page', () => {
  it.each(CASES)('%s', (_, indices, columns, expected) => {
    expect(shape(indices, columns)).toEqual(expected);
  });

  it('keys each item by what it starts with, unique over the list', () => {
    const keys = resultItems(ALL, REGISTRY, 3).map((i) => i.key);
    expect(new Set(keys).size).toBe(keys.length);
    expect(keys.slice(0, 4)).toEqual(['s:ventes', 'h:ventes/devis', 'r:0', 'r:3']);
  });
});
