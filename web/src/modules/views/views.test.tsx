// Views and filter presets of a list in the configuration modal, over the WebAssembly core and
// a fake business server: the built-in presets, the one favourite, deletion and its undoing,
// "Appliquer" saving both stores before applying, "Annuler" reverting both, stored content
// that does not read left alone unless edited, and the dual-list moves and selection.
import '../../kit/testing/withDom';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useAuthStore } from '../session/state/useAuthStore';
import type { FilterSpec } from '../tables/filters/FilterSpec';
import { DualListEditor } from './components/DualListEditor';
import { FilterDefaultValue } from './components/FilterDefaultValue';
import { MultiselectDefaultEditor } from './components/MultiselectDefaultEditor';
import { SelectionPrintChooser } from './components/SelectionPrintChooser';
import { TableConfigModal, type TableConfigModalProps } from './components/TableConfigModal';
import { useDualListItems } from './hooks/useDualListItems';
import { useListSelection } from './hooks/useListSelection';
import { DualListSide } from './state/DualListSide';

const ctx = useNodeCore(['userListPreferences', 'userFilterPreferences']);
const USER = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';
const id = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const VIEW_A = id(1);
const VIEW_B = id(2);
const FILTER_A = id(11);
const FILTER_BAD = id(12);
const BAD_FILTER = '{"v":2,"filters":[{"key":"Reference","operator":"Bogus","value":"x"}]}';

const COLUMNS = [
  { key: 'Reference', width: 100, visible: true, excluded: false },
  { key: 'Name', width: 200, visible: true, excluded: false },
  { key: 'Email', width: 150, visible: false, excluded: false },
  { key: 'legalEntity.City', width: 120, visible: false, excluded: false },
];
const SPECS: FilterSpec[] = [
  { key: 'Reference', type: 'text', fieldName: 'Reference', label: 'Référence' },
  { key: 'Name', type: 'text', fieldName: 'Name', label: 'Nom' },
];
const viewContent = (keys: string[]) => JSON.stringify({ v: 2, columns: keys.map((key) => ({ key })), isCompact: false, isColored: false, sidebarFilters: false, showLocks: false });

let root: Root | undefined;
let host: HTMLElement;
const views = () => getStoreByName('userListPreferences')!;
const filters = () => getStoreByName('userFilterPreferences')!;

beforeAll(() => initKitTexts());

beforeEach(() => {
  useAuthStore.setState({ user: { id: USER, username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' } });
  ctx.server.on((r) => {
    const body = Array.isArray(r.body) ? (r.body as { Id?: string }[]) : [];
    if (r.method === 'PATCH') return { status: 200, body: { SyncedModels: body.map((m) => ({ Id: m.Id })), SkippedModels: [], IsSuccess: true } };
    if (r.method === 'POST') return { status: 200, body: { CreatedModels: r.body, SkippedModels: [], IsSuccess: true } };
    if (r.method === 'DELETE') return { status: 200, body: { Data: body.map((m) => ({ Id: m.Id ?? m, IsSuccess: true })), IsSuccess: true } };
    return undefined;
  });
  views().addItemsToCache([
    { Id: VIEW_A, UserId: USER, ListType: 'client', Name: 'Vue A', Content: viewContent(['Name']), IsDefault: true, IsShared: false, FilterPreferencesId: null },
    { Id: VIEW_B, UserId: USER, ListType: 'client', Name: 'Vue B', Content: viewContent(['Reference', 'Email']), IsDefault: false, IsShared: false, FilterPreferencesId: null },
  ]);
  filters().addItemsToCache([
    { Id: FILTER_A, UserId: USER, ListType: 'client', Name: 'Filtre A', Content: '{"v":2,"filters":[{"key":"Name"}]}', DefaultFilter: false },
    { Id: FILTER_BAD, UserId: USER, ListType: 'client', Name: 'Filtre cassé', Content: BAD_FILTER, DefaultFilter: false },
  ]);
});

afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
  document.body.innerHTML = '';
});

async function mount(node: React.ReactNode) {
  host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(node);
  });
}

function modalProps(over: Partial<TableConfigModalProps> = {}): TableConfigModalProps {
  return {
    isOpen: true,
    entityName: 'client',
    allColumns: COLUMNS,
    onApplyView: vi.fn(),
    onClose: vi.fn(),
    filterSpecs: SPECS,
    defaultFilterKeys: ['Reference'],
    onApplyFilters: vi.fn(),
    ...over,
  };
}

const tabOf = (name: 'views' | 'filters') => document.querySelector<HTMLElement>(`[data-tab="${name}"]`)!;
const presetNames = (tab: HTMLElement) => [...tab.querySelectorAll('[data-testid="preset-list"] li')].map((li) => li.querySelector('span')!.textContent);
const row = (tab: HTMLElement, presetId: string) => tab.querySelector<HTMLElement>(`[data-preset-id="${presetId}"]`)!;
const button = (scope: ParentNode, title: string) => scope.querySelector<HTMLButtonElement>(`button[title="${title}"]`)!;
const byText = (scope: ParentNode, text: string) => [...scope.querySelectorAll<HTMLButtonElement>('button')].find((b) => b.textContent?.trim() === text)!;
/** A button of the modal's footer. */
const footer = (text: 'Annuler' | 'Appliquer') => byText(document.querySelector('[role="dialog"]')!.lastElementChild!, text);
const activeKeys = (tab: HTMLElement) => [...tab.querySelectorAll('[data-dnd-list="active"] [data-item-key]')].map((el) => el.getAttribute('data-item-key'));
async function click(el: HTMLElement) {
  await act(async () => {
    el.click();
  });
}
async function settle() {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}
async function changeSelect(select: HTMLSelectElement, value: string) {
  await act(async () => {
    select.value = value;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
}
async function typeInto(input: HTMLInputElement, value: string) {
  await act(async () => {
    const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(input), 'value')!.set!;
    setter.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('configuration modal', () => {
  it('lists the built-in view and filter preset first, by their own names, read-only', async () => {
    await mount(<TableConfigModal {...modalProps()} />);
    expect(presetNames(tabOf('views'))).toEqual(['Vue par defaut', 'Vue A', 'Vue B']);
    expect(presetNames(tabOf('filters'))).toEqual(['Filtre par defaut', 'Filtre A', 'Filtre cassé']);
    const viewsTab = tabOf('views');
    expect(viewsTab.querySelector('[data-testid="preset-detail"]')!.textContent).toContain('(lecture seule)');
    expect(viewsTab.querySelector('[data-testid="dual-list-editor"]')!.getAttribute('data-readonly')).toBe('true');
    expect(viewsTab.textContent).toContain('Selectionnez un element modifiable pour modifier la configuration');
    expect(viewsTab.textContent).toContain('Vue par defaut (lecture seule)');
    expect(activeKeys(viewsTab)).toEqual([]); // read-only rows carry no drag key
    expect([...viewsTab.querySelectorAll('[data-item-key]')].map((e) => e.getAttribute('data-item-key'))).toEqual(['Reference', 'Name']);
  });

  it('keeps at most one favourite: the star moves it, and a second click takes it off', async () => {
    await mount(<TableConfigModal {...modalProps()} />);
    const tab = tabOf('views');
    await click(button(row(tab, VIEW_B), 'Definir comme favori'));
    expect([views().getById(VIEW_A)!.IsDefault, views().getById(VIEW_B)!.IsDefault]).toEqual([false, true]);
    expect(button(row(tab, VIEW_B), 'Retirer des favoris')).toBeTruthy();
    await click(button(row(tab, VIEW_B), 'Retirer des favoris'));
    expect([views().getById(VIEW_A)!.IsDefault, views().getById(VIEW_B)!.IsDefault]).toEqual([false, false]);
  });

  it('marks a deleted preset, selects the built-in one, and undoes the deletion', async () => {
    await mount(<TableConfigModal {...modalProps()} />);
    const tab = tabOf('filters');
    await click(row(tab, FILTER_A));
    expect(row(tab, FILTER_A).getAttribute('aria-selected')).toBe('true');
    await click(button(row(tab, FILTER_A), 'Supprimer'));
    expect(filters().isItemDeleted(FILTER_A)).toBe(true);
    expect(row(tab, FILTER_A).getAttribute('data-deleted')).toBe('true');
    expect(row(tab, FILTER_A).querySelector('.line-through')!.textContent).toBe('Filtre A');
    expect(row(tab, '__default__').getAttribute('aria-selected')).toBe('true');
    await click(button(row(tab, FILTER_A), 'Annuler la suppression'));
    expect(filters().isItemDeleted(FILTER_A)).toBe(false);
    expect(presetNames(tab)).toEqual(['Filtre par defaut', 'Filtre A', 'Filtre cassé']);
  });

  it('"Appliquer" saves the views and the filter presets, then applies the view', async () => {
    const props = modalProps();
    await mount(<TableConfigModal {...props} />);
    const filtersTab = tabOf('filters');
    await click(row(filtersTab, FILTER_A));
    await typeInto(filtersTab.querySelector<HTMLInputElement>('input[aria-label="Nom"]')!, 'Filtre renommé');
    const viewsTab = tabOf('views');
    await click(row(viewsTab, VIEW_B));
    expect(activeKeys(viewsTab)).toEqual(['Reference', 'Email']);
    await click(button(viewsTab.querySelector('[data-item-key="Email"]')!, 'Retirer'));
    await click(button(viewsTab.querySelector('[data-item-key="Reference"]')!, 'Tri decroissant'));
    await click(footer('Appliquer'));
    await settle();
    expect(filters().getById(FILTER_A)!.Name).toBe('Filtre renommé');
    expect(filters().isDirty(FILTER_A)).toBe(false);
    expect(views().isDirty(VIEW_B)).toBe(false);
    expect(JSON.parse(String(views().getById(VIEW_B)!.Content)).columns).toEqual([{ key: 'Reference', sort: 'DESC' }]);
    const patches = ctx.server.requests.filter((r) => r.method === 'PATCH').map((r) => r.path);
    expect(patches).toHaveLength(2);
    expect(props.onApplyView).toHaveBeenCalledWith({
      columns: [{ key: 'Reference', width: undefined, sortDirection: 'DESC' }],
      viewId: VIEW_B,
      presetId: null,
      isCompact: false,
      isColored: false,
      sidebarFilters: false,
      showLocks: false,
    });
    expect(props.onClose).not.toHaveBeenCalled();
  });

  it('"Appliquer" on the filters tab saves the views first, then applies the preset\'s filters', async () => {
    const props = modalProps({ initialTab: 'filters' });
    await mount(<TableConfigModal {...props} />);
    await typeInto(tabOf('views').querySelector<HTMLInputElement>('input[aria-label="Nom"]')!, 'ignored on the built-in view');
    await click(row(tabOf('views'), VIEW_A));
    await typeInto(tabOf('views').querySelector<HTMLInputElement>('input[aria-label="Nom"]')!, 'Vue A bis');
    await click(row(tabOf('filters'), FILTER_A));
    await click(footer('Appliquer'));
    await settle();
    expect(views().getById(VIEW_A)!.Name).toBe('Vue A bis');
    expect(views().isDirty(VIEW_A)).toBe(false);
    const [appliedFilters, appliedSpecs, presetId] = (props.onApplyFilters as ReturnType<typeof vi.fn>).mock.calls[0]!;
    expect(appliedFilters).toEqual([]);
    expect((appliedSpecs as FilterSpec[]).map((s) => s.key)).toEqual(['Name']);
    expect(presetId).toBe(FILTER_A);
  });

  it.each([
    ['"Annuler"', () => footer('Annuler')],
    ['the close button', () => button(document.body, 'Fermer')],
  ])('%s reverts the pending changes of both stores and closes', async (_name, target) => {
    const props = modalProps();
    await mount(<TableConfigModal {...props} />);
    await click(row(tabOf('views'), VIEW_A));
    await typeInto(tabOf('views').querySelector<HTMLInputElement>('input[aria-label="Nom"]')!, 'Vue changée');
    await click(button(row(tabOf('views'), VIEW_B), 'Supprimer'));
    await click(byText(tabOf('filters'), 'Nouveau filtre'));
    expect(filters().createdItemIds.size).toBe(1);
    await click(target());
    expect(views().getById(VIEW_A)!.Name).toBe('Vue A');
    expect(views().isItemDeleted(VIEW_B)).toBe(false);
    expect(filters().createdItemIds.size).toBe(0);
    expect(props.onClose).toHaveBeenCalledTimes(1);
    expect(props.onApplyView).not.toHaveBeenCalled();
    expect(ctx.server.requests.filter((r) => r.method !== 'GET')).toEqual([]);
  });

  it('never writes the empty selection over a filter preset that did not read, unless it was edited', async () => {
    await mount(<TableConfigModal {...modalProps({ initialTab: 'filters' })} />);
    const tab = tabOf('filters');
    await click(row(tab, FILTER_BAD));
    expect(activeKeys(tab)).toEqual([]);
    await click(row(tab, FILTER_A));
    expect(filters().getById(FILTER_BAD)!.Content).toBe(BAD_FILTER);
    await click(row(tab, FILTER_BAD));
    await click(footer('Appliquer'));
    await settle();
    expect(filters().getById(FILTER_BAD)!.Content).toBe(BAD_FILTER);
    expect(ctx.server.requests.filter((r) => r.method === 'PATCH')).toEqual([]);
    // Once the user adds a field, the preset is theirs to rewrite.
    await click(button(tab.querySelector('[data-item-key="Name"]')!, 'Ajouter'));
    await click(row(tab, FILTER_A));
    expect(JSON.parse(String(filters().getById(FILTER_BAD)!.Content))).toEqual({ v: 2, filters: [{ key: 'Name' }] });
  });

  it('leaves a view whose content does not read as stored while its default columns are only shown', async () => {
    views().addItemToCache({ Id: id(3), UserId: USER, ListType: 'client', Name: 'Vue cassée', Content: 'not json', IsDefault: false, FilterPreferencesId: null });
    await mount(<TableConfigModal {...modalProps()} />);
    const tab = tabOf('views');
    await click(row(tab, id(3)));
    expect(activeKeys(tab)).toEqual(['Reference', 'Name']);
    await click(row(tab, VIEW_A));
    expect(views().getById(id(3))!.Content).toBe('not json');
  });

  const EDITOR_SPECS: FilterSpec[] = [
    { key: 'Name', type: 'text', fieldName: 'Name', label: 'Nom' },
    { key: 'Balance', type: 'number', fieldName: 'Balance', label: 'Solde' },
    { key: 'IsActive', type: 'boolean', fieldName: 'IsActive', label: 'Actif' },
    { key: 'Kind', type: 'select', fieldName: 'Kind', label: 'Genre', options: [{ value: 1, label: 'Particulier' }, { value: 2, label: 'Société' }] },
  ];
  it.each<[string, string, (tab: HTMLElement) => Promise<void>, Record<string, unknown>]>([
    ['a text', 'Name', (tab) => typeInto(tab.querySelector<HTMLInputElement>('[data-item-key="Name"] input[aria-label="Nom"]')!, 'Dupont'), { key: 'Name', value: 'Dupont' }],
    [
      'a number and its operator',
      'Balance',
      async (tab) => {
        await changeSelect(tab.querySelector<HTMLSelectElement>('select[aria-label="Solde : opérateur"]')!, '>=');
        await typeInto(tab.querySelector<HTMLInputElement>('input[aria-label="Solde"]')!, '5');
      },
      { key: 'Balance', operator: '>=', value: 5 },
    ],
    ['a yes/no', 'IsActive', (tab) => click(tab.querySelector<HTMLInputElement>('input[aria-label="Actif"]')!), { key: 'IsActive', value: true }],
    ['a fixed option', 'Kind', (tab) => changeSelect(tab.querySelector<HTMLSelectElement>('select[aria-label="Genre"]')!, '1'), { key: 'Kind', value: 2 }],
  ])('stores the default value of %s in the edited preset', async (_name, key, edit, entry) => {
    await mount(<TableConfigModal {...modalProps({ initialTab: 'filters', filterSpecs: EDITOR_SPECS })} />);
    const tab = tabOf('filters');
    await click(row(tab, FILTER_A));
    if (key !== 'Name') await click(button(tab.querySelector(`[data-item-key="${key}"]`)!, 'Ajouter'));
    await edit(tab);
    await click(footer('Appliquer'));
    await settle();
    const stored = JSON.parse(String(filters().getById(FILTER_A)!.Content)) as { filters: Record<string, unknown>[] };
    expect(stored.filters.find((f) => f.key === key)).toMatchObject(entry);
  });

  it('names a new view after the stored ones, marked ones too, and selects it editable with the default columns', async () => {
    await mount(<TableConfigModal {...modalProps()} />);
    const tab = tabOf('views');
    await click(button(row(tab, VIEW_B), 'Supprimer'));
    await click(byText(tab, 'Nouvelle vue'));
    expect(presetNames(tab)).toEqual(['Vue par defaut', 'Vue A', 'Vue B', 'Nouveau (3)']);
    expect(tab.querySelector<HTMLInputElement>('input[aria-label="Nom"]')!.value).toBe('Nouveau (3)');
    expect(activeKeys(tab)).toEqual(['Reference', 'Name']);
    expect(tab.querySelector('[data-testid="preset-detail"]')!.textContent).not.toContain('(lecture seule)');
  });

  it('applies nothing and keeps the changes pending when the save fails', async () => {
    ctx.server.on((r) => (r.method === 'PATCH' ? { status: 500, body: { Message: 'boom', ExceptionType: 'X' } } : undefined));
    const props = modalProps();
    await mount(<TableConfigModal {...props} />);
    const tab = tabOf('views');
    await click(row(tab, VIEW_A));
    await typeInto(tab.querySelector<HTMLInputElement>('input[aria-label="Nom"]')!, 'Vue A bis');
    await click(footer('Appliquer'));
    await settle();
    expect(props.onApplyView).not.toHaveBeenCalled();
    expect(console.error).toHaveBeenCalledWith('Error applying view:', expect.anything());
    expect(views().isDirty(VIEW_A)).toBe(true);
  });

  it.each([
    ['a space between two words', 'Stock W1', 'Stock W1'],
    ['spaces around the name, trimmed in the store', '  Stock W1 ', 'Stock W1'],
  ])('keeps %s typed letter by letter in a view\'s name', async (_case, typed, stored) => {
    await mount(<TableConfigModal {...modalProps()} />);
    const tab = tabOf('views');
    await click(row(tab, VIEW_A));
    const input = () => tab.querySelector<HTMLInputElement>('input[aria-label="Nom"]')!;
    // Each key adds to what the field shows, as typing does.
    await typeInto(input(), '');
    for (const key of typed) await typeInto(input(), input().value + key);
    expect(input().value).toBe(typed);
    expect(views().getById(VIEW_A)!.Name).toBe(stored);
    expect(presetNames(tab)).toContain(stored);
  });

  it('has no filters tab for a list without filter fields', async () => {
    await mount(<TableConfigModal {...modalProps({ filterSpecs: [] })} />);
    expect([...document.querySelectorAll('[role="tab"]')].map((t) => t.textContent)).toEqual(['Vues']);
  });

  it('keeps column moves in the first view when another is chosen, and cancelling restores the order', async () => {
    await mount(<TableConfigModal {...modalProps()} />);
    const tab = tabOf('views');
    await click(row(tab, VIEW_B));
    await click(tab.querySelector<HTMLElement>('[data-group] button[aria-expanded="false"]')!);
    await click(button(tab.querySelector('[data-item-key="Name"]')!, 'Ajouter'));
    expect(activeKeys(tab)).toEqual(['Reference', 'Email', 'Name']);
    await click(row(tab, VIEW_A));
    expect(JSON.parse(String(views().getById(VIEW_B)!.Content)).columns.map((c: { key: string }) => c.key)).toEqual(['Reference', 'Email', 'Name']);
    await click(footer('Annuler'));
    expect(JSON.parse(String(views().getById(VIEW_B)!.Content)).columns.map((c: { key: string }) => c.key)).toEqual(['Reference', 'Email']);
  });
});

describe('dual-list moves', () => {
  type Item = { key: string; label: string };
  const ALL: Item[] = ['a', 'b', 'c', 'd', 'e'].map((key) => ({ key, label: key.toUpperCase() }));
  function run(start: string[], op: (moves: ReturnType<typeof useDualListItems<Item>>) => void, isReadOnly = false): string[] {
    let active = start.map((k) => ALL.find((i) => i.key === k)!);
    let moves!: ReturnType<typeof useDualListItems<Item>>;
    function Probe() {
      moves = useDualListItems({ allItems: ALL, setActiveItems: (u) => (active = u(active)), getItemKey: (i) => i.key, isReadOnly });
      return null;
    }
    const r = createRoot(document.createElement('div'));
    act(() => r.render(<Probe />));
    op(moves);
    act(() => r.unmount());
    return active.map((i) => i.key);
  }
  it.each<[string, string[], (m: ReturnType<typeof useDualListItems<Item>>) => void, string[]]>([
    ['three selected moved to the top keep their order', ['a', 'b', 'c', 'd', 'e'], (m) => m.reorderMultipleItems(['b', 'd', 'e'], 0), ['b', 'd', 'e', 'a', 'c']],
    ['a target past the others counts only the others before it', ['a', 'b', 'c', 'd'], (m) => m.reorderMultipleItems(['a', 'b'], 3), ['c', 'a', 'b', 'd']],
    ['a target beyond the end puts them last', ['a', 'b', 'c'], (m) => m.reorderMultipleItems(['a'], 99), ['b', 'c', 'a']],
    ['one item moved down one place', ['a', 'b', 'c'], (m) => m.reorderItems(0, 1), ['b', 'a', 'c']],
    ['an added item at an index', ['a', 'c'], (m) => m.addItem('b', 1), ['a', 'b', 'c']],
    ['an index out of range appends', ['a'], (m) => m.addItem('b', 5), ['a', 'b']],
    ['already active and unknown keys are skipped', ['a'], (m) => m.addItems(['a', 'zz', 'c', 'b']), ['a', 'c', 'b']],
    ['available to active adds, active to available removes', ['a', 'b'], (m) => { m.moveItems(['c'], DualListSide.AVAILABLE, DualListSide.ACTIVE, 0); m.moveItem('a', DualListSide.ACTIVE, DualListSide.AVAILABLE); }, ['c', 'b']],
    ['the same side moves nothing', ['a', 'b'], (m) => m.moveItem('a', DualListSide.ACTIVE, DualListSide.ACTIVE, 1), ['a', 'b']],
  ])('%s', (_name, start, op, expected) => {
    expect(run(start, op)).toEqual(expected);
  });
  it('moves nothing while read-only', () => {
    expect(run(['a', 'b'], (m) => { m.removeItem('a'); m.addItem('c'); m.reorderItems(0, 1); }, true)).toEqual(['a', 'b']);
  });
});

describe('list selection', () => {
  it('extends from the same anchor on each Shift click; Ctrl toggles and moves the anchor', () => {
    const items = ['a', 'b', 'c', 'd', 'e'];
    let selected = new Set<string>();
    let click!: (key: string, e: { shiftKey?: boolean; ctrlKey?: boolean }) => void;
    function Probe() {
      const { handleItemClick } = useListSelection({ items, keyExtractor: (i) => i, selectedKeys: selected, onSelectionChange: (s) => (selected = s) });
      click = (key, e) => handleItemClick(key, { shiftKey: !!e.shiftKey, ctrlKey: !!e.ctrlKey, metaKey: false, preventDefault: () => undefined });
      return null;
    }
    const r = createRoot(document.createElement('div'));
    const step = (key: string, e: { shiftKey?: boolean; ctrlKey?: boolean } = {}) => {
      act(() => r.render(<Probe />));
      click(key, e);
    };
    step('b');
    step('c', { shiftKey: true });
    expect([...selected].sort()).toEqual(['b', 'c']);
    step('e', { shiftKey: true });
    expect([...selected].sort()).toEqual(['b', 'c', 'd', 'e']);
    step('a', { ctrlKey: true });
    expect([...selected].sort()).toEqual(['a', 'b', 'c', 'd', 'e']);
    step('c', { ctrlKey: true });
    expect(selected.has('c')).toBe(false);
    step('zz');
    expect(selected.has('zz')).toBe(false);
    act(() => r.unmount());
  });
});

describe('dual-list editor', () => {
  const noop = () => undefined;
  it('hides a group whose columns do not match the search and names an empty result', async () => {
    const item = (key: string, label: string) => ({ key, label });
    const groups = { client: [item('Email', 'Courriel')], 'legalEntity': [item('legalEntity.City', 'Ville')] };
    await mount(
      <DualListEditor
        activeItems={[item('Name', 'Nom')]}
        availableItems={[...groups.client, ...groups.legalEntity]}
        groupedAvailableItems={groups}
        onMoveItem={noop}
        onMoveItems={noop}
        onReorderItems={noop}
        onReorderMultipleItems={noop}
        activePanelTitle="Colonnes visibles"
        availablePanelTitle="Colonnes disponibles"
        noSearchResultsMessage="Aucune colonne trouvee"
      />,
    );
    const search = host.querySelector<HTMLInputElement>('input[placeholder="Rechercher..."]')!;
    expect([...host.querySelectorAll('[data-group]')].map((g) => g.getAttribute('data-group'))).toEqual(['client', 'legalEntity']);
    await typeInto(search, 'vil');
    expect([...host.querySelectorAll('[data-group]')].map((g) => g.getAttribute('data-group'))).toEqual(['legalEntity']);
    await typeInto(search, 'zzz');
    expect(host.textContent).toContain('Aucune colonne trouvee');
  });
});

describe('multiselect default value', () => {
  const spec: FilterSpec = {
    key: 'Kind',
    type: 'multiselect',
    fieldName: 'Kind',
    label: 'Genre',
    options: [1, 2, 3, 4].map((value) => ({ value, label: ['Particulier', 'Société', 'Syndic', 'Bailleur'][value - 1] })),
  };
  it.each<[unknown, string]>([
    [undefined, 'Tous'],
    [[2], 'Société'],
    [[1, 3], 'Particulier, Syndic'],
    [[1, 2, 4], '3 sélectionnés'],
  ])('reads %j as "%s"', async (value, text) => {
    await mount(<MultiselectDefaultEditor item={{ key: 'Kind', label: 'Genre', spec, defaultValue: value }} onChange={() => undefined} />);
    expect(host.querySelector('button')!.textContent).toBe(text);
  });
  it('confirms the working selection, and a press outside changes nothing', async () => {
    const onChange = vi.fn();
    await mount(<MultiselectDefaultEditor item={{ key: 'Kind', label: 'Genre', spec, defaultValue: [1] }} onChange={onChange} />);
    await click(host.querySelector<HTMLButtonElement>('button[aria-label="Genre"]')!);
    const boxes = () => [...host.querySelectorAll<HTMLInputElement>('[data-testid="multiselect-default-dropdown"] input[type="checkbox"]')];
    await click(boxes()[2]!);
    await act(async () => {
      document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    });
    expect(host.querySelector('[data-testid="multiselect-default-dropdown"]')).toBeNull();
    expect(onChange).not.toHaveBeenCalled();
    await click(host.querySelector<HTMLButtonElement>('button[aria-label="Genre"]')!);
    await click(boxes()[2]!);
    await click(byText(host, 'Appliquer'));
    expect(onChange).toHaveBeenCalledWith([1, 3]);
  });
});

describe('text default value', () => {
  it('offers the first five suggestions of the typed text', async () => {
    const asked: string[] = [];
    const spec: FilterSpec = {
      key: 'City',
      type: 'text',
      fieldName: 'City',
      label: 'Ville',
      getSuggestions: async (_field, search) => {
        asked.push(search);
        return ['Lyon', 'Lille', 'Laval', 'Lens', 'Lorient', 'Limoges'];
      },
    };
    await mount(<FilterDefaultValue item={{ key: 'City', label: 'Ville', spec, defaultValue: 'L' }} onChange={() => undefined} />);
    await settle();
    expect(asked).toEqual(['L']);
    expect([...host.querySelectorAll('datalist option')].map((o) => o.getAttribute('value'))).toEqual(['Lyon', 'Lille', 'Laval', 'Lens', 'Lorient']);
    expect(host.querySelector('input')!.getAttribute('placeholder')).toBe('Ville...');
  });
});

describe('date default value', () => {
  const spec: FilterSpec = { key: 'Date', type: 'date', fieldName: 'Date', label: 'Date' };
  it.each<[string | undefined, number]>([
    ['Period', 2],
    ['>=', 1],
    [undefined, 1],
  ])('offers %s as %i date field(s)', async (operator, count) => {
    await mount(<FilterDefaultValue item={{ key: 'Date', label: 'Date', spec, defaultOperator: operator as never }} onChange={() => undefined} />);
    expect(host.querySelectorAll('input').length).toBe(count);
  });
});

describe('selection print chooser', () => {
  it.each([
    [1, "1 élément sélectionné — choisissez l'état à imprimer :"],
    [3, "3 éléments sélectionnés — choisissez l'état à imprimer :"],
  ])('names a selection of %i and hands the picked template', async (count, text) => {
    const onPick = vi.fn();
    await mount(<SelectionPrintChooser isOpen templates={[{ id: 't1', label: 'Fiche' }]} selectionCount={count} onPick={onPick} onClose={noopClose} />);
    const box = document.querySelector('[data-testid="selection-print-chooser"]')!;
    expect(box.textContent).toContain('Imprimer la sélection');
    expect(box.textContent).toContain(text);
    await click(byText(box, 'Fiche'));
    expect(onPick).toHaveBeenCalledWith('t1');
  });
});

function noopClose() {}
