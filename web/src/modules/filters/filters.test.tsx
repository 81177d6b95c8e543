// The filter builder (steps, chips, keys) and the filter sidebar's commits, over a small set of
// filter fields with their own labels.
import '../../kit/testing/withDom';
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import type { ActiveFilter } from '../tables/filters/ActiveFilter';
import type { FilterSpec } from '../tables/filters/FilterSpec';
import { LOCAL_MODIFIED_ROWS_FILTER } from '../tables/filters/LOCAL_MODIFIED_ROWS_FILTER';
import { FilterBuilder } from './components/FilterBuilder';
import { FilterSidebar } from './components/FilterSidebar';
import { commitSidebarFilter } from './utils/commitSidebarFilter';
import { filterValueText } from './utils/filterValueText';

// No store is registered here: the choices of a field over a store are tested with the stores.
vi.mock('../../data/stores/storeRegistry', () => ({ getStoreByName: () => undefined, hasStore: () => false }));

beforeAll(() => initKitTexts());

const SPECS: FilterSpec[] = [
  { key: 'Name', type: 'text', fieldName: 'Name', label: 'Nom' },
  { key: 'Amount', type: 'number', fieldName: 'Amount', label: 'Montant', operators: ['=', '>', '<'] },
  { key: 'Due', type: 'date', fieldName: 'Due', label: 'Échéance', operators: ['=', 'Period', 'IsNull'], defaultOperator: 'Period' },
  {
    key: 'Status',
    type: 'multiselect',
    fieldName: 'Status',
    label: 'Statut',
    options: [
      { value: 1, label: 'Ouvert' },
      { value: 2, label: 'En cours' },
      { value: 3, label: 'Clos' },
    ],
  },
  { key: 'Active', type: 'boolean', fieldName: 'Active', label: 'Actif' },
  { key: 'Residence', type: 'multiselect', fieldName: 'ResidenceId', label: 'Résidence', storeName: 'residence', options: [{ value: 'r', label: 'Fixe' }] },
  LOCAL_MODIFIED_ROWS_FILTER,
];
const spec = (key: string) => SPECS.find((s) => s.key === key)!;

let root: Root | undefined;
afterEach(() => {
  act(() => root?.unmount());
  document.body.innerHTML = '';
  root = undefined;
});

function mountBuilder(initial: ActiveFilter[] = [], data: Record<string, unknown>[] = []) {
  const changes: ActiveFilter[][] = [];
  function Host() {
    const [filters, setFilters] = useState<ActiveFilter[]>(initial);
    return (
      <FilterBuilder
        filterSpecs={SPECS}
        activeFilters={filters}
        data={data as never}
        onFilterChange={(next) => {
          changes.push(next);
          setFilters(next);
        }}
      />
    );
  }
  const host = document.createElement('div');
  document.body.appendChild(host);
  root = createRoot(host);
  act(() => root!.render(<Host />));
  const input = () => host.querySelector<HTMLInputElement>('[data-filter-builder] > input')!;
  const press = (el: Element) => act(() => (el as HTMLElement).click());
  const row = (text: string) => [...host.querySelectorAll('[data-filter-dropdown] button, [data-filter-dropdown] label, [data-filter-dropdown] [role="option"]')].find((b) => b.textContent?.includes(text))!;
  const key = (k: string) => act(() => void input().dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true })));
  return { host, changes, input, press, row, key, last: () => changes[changes.length - 1] };
}

describe('the filter builder', () => {
  it('adds IsNull on a date at once, with no value step, and editing it reopens the operator list', () => {
    const b = mountBuilder();
    b.press(b.input());
    b.press(b.row('Échéance'));
    expect(b.host.querySelector('[data-filter-step]')?.getAttribute('data-filter-step')).toBe('operator');
    b.press(b.row('Non renseigné'));
    expect(b.changes).toHaveLength(1);
    expect(b.last()[0]).toMatchObject({ operator: 'IsNull', value: null, spec: { key: 'Due' } });
    expect(b.host.querySelector('[data-filter-dropdown]')).toBeNull();
    expect(b.host.querySelector('[data-filter-chip-value]')?.textContent).toBe('Non renseigné');

    b.press(b.host.querySelector('[data-filter-chip="Due"]')!);
    expect(b.host.querySelector('[data-filter-step]')?.getAttribute('data-filter-step')).toBe('operator');
  });

  it('lists a comparison by its sign and its label, a word operator by its label only', () => {
    const b = mountBuilder();
    b.press(b.input());
    b.press(b.row('Échéance'));
    const rows = [...b.host.querySelectorAll('[data-filter-step="operator"] button')].map((row) => [...row.children].map((c) => c.textContent));
    expect(rows).toEqual([['=', 'égal à'], ['Période'], ['Non renseigné']]);
  });

  it('names each field\'s kind in French in the field list, and the period being composed by its label', () => {
    const b = mountBuilder();
    b.press(b.input());
    const kinds = Object.fromEntries(
      [...b.host.querySelectorAll('[data-filter-step="field"] button')].map((row) => [row.children[0]?.textContent, row.children[1]?.textContent]),
    );
    expect(kinds).toMatchObject({ Nom: 'Texte', Montant: 'Nombre', Échéance: 'Date', Statut: 'Choix multiple', Actif: 'Oui / Non' });
    b.press(b.row('Échéance'));
    b.press(b.row('Période'));
    const composing = [...b.host.querySelectorAll('[data-filter-composing] .badge')].map((e) => e.textContent);
    expect(composing.slice(0, 2)).toEqual(['Échéance', 'Période']);
  });

  it('reads "3 sélectionnés" for a multiselect of three confirmed with "Appliquer", and an empty confirmation while editing removes it', () => {
    const b = mountBuilder();
    b.press(b.input());
    b.press(b.row('Statut'));
    b.press(b.row('Tous'));
    b.press(b.row('Appliquer'));
    expect(b.last()[0].value).toEqual([1, 2, 3]);
    expect(b.host.querySelector('[data-filter-chip="Status"] [data-filter-chip-value]')?.textContent).toBe('3 sélectionnés');

    b.press(b.host.querySelector('[data-filter-chip="Status"]')!);
    b.press(b.row('Aucun'));
    b.press(b.row('Appliquer'));
    expect(b.last()).toEqual([]);
  });

  it('clears every active filter on Escape in its input', () => {
    const b = mountBuilder([
      { id: 'a', spec: spec('Name'), operator: 'Contains', value: 'Dup' },
      { id: 'b', spec: spec('Active'), value: true },
    ]);
    expect(b.host.querySelectorAll('[data-filter-chip]')).toHaveLength(2);
    b.key('Escape');
    expect(b.last()).toEqual([]);
    expect(b.host.querySelectorAll('[data-filter-chip]')).toHaveLength(0);
  });

  it('keeps the place and id of an edited filter, and ignores a number that does not read', () => {
    const b = mountBuilder([
      { id: 'n', spec: spec('Amount'), operator: '>', value: 10 },
      { id: 't', spec: spec('Name'), operator: 'Contains', value: 'Dup' },
    ]);
    b.press(b.host.querySelector('[data-filter-chip="Amount"]')!);
    act(() => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setter.call(b.input(), 'abc');
      b.input().dispatchEvent(new Event('input', { bubbles: true }));
    });
    b.key('Enter');
    expect(b.changes).toHaveLength(0);
    act(() => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setter.call(b.input(), '25,5');
      b.input().dispatchEvent(new Event('input', { bubbles: true }));
    });
    b.key('Enter');
    expect(b.last().map((f) => [f.id, f.value])).toEqual([
      ['n', 25.5],
      ['t', 'Dup'],
    ]);
  });

  it('suggests the distinct values of the rows that contain the text once typing rests, and adds the one chosen as Contains', async () => {
    vi.useFakeTimers();
    try {
      const b = mountBuilder([], [{ Name: 'Dupont' }, { Name: 'dupuis' }, { Name: 'Dupont' }, { Name: 'Martin' }, { Name: null }]);
      b.press(b.input());
      b.press(b.row('Nom'));
      act(() => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(b.input(), 'dup');
        b.input().dispatchEvent(new Event('input', { bubbles: true }));
      });
      expect(b.host.querySelectorAll('[data-filter-step="value"] button')).toHaveLength(0);
      await act(async () => {
        await vi.advanceTimersByTimeAsync(300);
      });
      const shown = [...b.host.querySelectorAll('[data-filter-step="value"] button')].map((e) => e.textContent);
      expect(shown).toEqual(['Dupont', 'dupuis']);
      b.press(b.row('dupuis'));
      expect(b.last()[0]).toMatchObject({ operator: 'Contains', value: 'dupuis' });
    } finally {
      vi.useRealTimers();
    }
  });

  it('drops the filter being composed and reopens the field list on Backspace in an empty value input', () => {
    const b = mountBuilder();
    b.press(b.input());
    b.press(b.row('Nom'));
    expect(b.host.querySelector('[data-filter-composing]')).not.toBeNull();
    b.key('Backspace');
    expect(b.host.querySelector('[data-filter-composing]')).toBeNull();
    expect(b.host.querySelector('[data-filter-step]')?.getAttribute('data-filter-step')).toBe('field');
    expect(b.changes).toHaveLength(0);
  });

  it('a field whose store is not registered offers its own options', () => {
    const b = mountBuilder();
    b.press(b.input());
    b.press(b.row('Résidence'));
    expect([...b.host.querySelectorAll('[data-filter-step="value"] [role="option"]')].map((l) => l.textContent)).toEqual(['Fixe']);
  });

  it('disables the other fields while the local filter is applied', () => {
    const b = mountBuilder([{ id: 'l', spec: LOCAL_MODIFIED_ROWS_FILTER, value: true }]);
    b.press(b.input());
    const name = b.row('Nom') as HTMLButtonElement;
    expect(name.disabled).toBe(true);
    expect(name.title).toBe("Retirer d'abord le filtre local pour ajouter un autre filtre");
  });
});

describe('chip value texts', () => {
  const due = spec('Due');
  it.each([
    ['a period with only an end', { operator: 'Period', value: null, maxValue: '2026-03-31' }, "Jusqu'à 31/03/2026"],
    ['a period with only a start', { operator: 'Period', value: null, minValue: '2026-03-01' }, 'À partir de 01/03/2026'],
    ['IsNull', { operator: 'IsNull', value: null }, 'Non renseigné'],
  ] as const)('%s', (_, filter, text) => {
    expect(filterValueText({ id: 'x', spec: due, ...filter } as ActiveFilter)).toBe(text);
  });
  it('a number as the interface language writes it (French here)', () => {
    const amount = { key: 'Amount', type: 'number', fieldName: 'Amount', label: 'Montant' } as ActiveFilter['spec'];
    expect(filterValueText({ id: 'x', spec: amount, operator: '>', value: 1234.5 } as ActiveFilter)).toBe('1\u202f234,5');
  });
  it.each([
    [[], 'Tous'],
    [[1, 3], 'Ouvert, Clos'],
    [[1, 2, 3], '3 sélectionnés'],
  ])('multiselect %j reads %s', (value, text) => {
    expect(filterValueText({ id: 'x', spec: spec('Status'), value })).toBe(text);
  });
});

describe('sidebar commits', () => {
  const name = spec('Name');
  const existing: ActiveFilter[] = [{ id: 'keep', spec: name, operator: 'Contains', value: 'Dup' }];
  it('changes nothing for the same value, replaces in place, appends a new one and removes on no patch', () => {
    expect(commitSidebarFilter(existing, name, { value: 'Dup', operator: 'Contains' })).toBeNull();
    expect(commitSidebarFilter(existing, name, { value: 'Dur', operator: 'Contains' })).toEqual([{ id: 'keep', spec: name, operator: 'Contains', value: 'Dur' }]);
    const added = commitSidebarFilter(existing, spec('Active'), { value: true })!;
    expect(added.map((f) => f.spec.key)).toEqual(['Name', 'Active']);
    expect(commitSidebarFilter(existing, name, undefined)).toEqual([]);
    expect(commitSidebarFilter(existing, spec('Active'), undefined)).toBeNull();
    const day = new Date(2026, 0, 5);
    const dated: ActiveFilter[] = [{ id: 'd', spec: spec('Due'), operator: '=', value: new Date(day) }];
    expect(commitSidebarFilter(dated, spec('Due'), { value: new Date(day), operator: '=' })).toBeNull();
  });

  it('sends one change when the same number is set twice, and none for an operator change without a number', () => {
    const changes: ActiveFilter[][] = [];
    function Host() {
      const [filters, setFilters] = useState<ActiveFilter[]>([]);
      return <FilterSidebar filterSpecs={[spec('Amount')]} activeFilters={filters} isCollapsed={false} onToggleCollapse={() => undefined} onFilterChange={(f) => (changes.push(f), setFilters(f))} />;
    }
    const host = document.createElement('div');
    document.body.appendChild(host);
    root = createRoot(host);
    act(() => root!.render(<Host />));
    act(() => host.querySelector<HTMLButtonElement>('[data-combobox]')!.click());
    const greater = [...document.querySelectorAll<HTMLElement>('[data-combobox-list] [role="option"]')].find((o) => o.textContent === '>')!;
    act(() => greater.click());
    expect(changes).toHaveLength(0);
    const input = host.querySelector<HTMLInputElement>('input[aria-label="Montant"]')!;
    const type = (text: string) =>
      act(() => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
    type('12');
    type('12');
    expect(changes).toEqual([[expect.objectContaining({ operator: '>', value: 12 })]]);
    const reset = [...host.querySelectorAll('button')].find((b) => b.textContent?.includes('Réinitialiser le filtre'))!;
    act(() => reset.click());
    expect(changes[changes.length - 1]).toEqual([]);
  });
});
