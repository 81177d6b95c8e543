// The select of the kit over fixed options and over stores behind a fake business server:
// what a choice writes, that a field loads nothing before it is opened, the typed key that
// opens it, the label of an unknown record, and the order of a multi-select's options.
import '../testing/withDom';
import { act, useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { initKitTexts } from '../testing/initKitTexts';
import { ArticleCombobox } from './ArticleCombobox';
import { fixedOptionValue } from './fixedOptionValue';
import { SmartCombobox } from './SmartCombobox';
import { advanceAndSettle } from './testing/advanceAndSettle';
import { mountForTest } from './testing/mountForTest';
import { setRecordLinks } from './recordLinks';
import { settle } from './testing/settle';

const navigation = { openSheet: vi.fn(async () => undefined), openList: vi.fn() };
setRecordLinks(navigation);

const ctx = useNodeCore(['article', 'vat', 'componentArticle']);
beforeAll(() => initKitTexts());

const { mount } = mountForTest();
beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
afterEach(() => vi.useRealTimers());
const wait = advanceAndSettle;
const field = (view: HTMLElement) => view.querySelector<HTMLButtonElement>('[data-combobox]')!;
const searchBox = () => document.querySelector<HTMLInputElement>('[data-combobox-list] input')!;
const optionLabels = () => [...document.querySelectorAll('[data-combobox-list] [data-option-index]')].map((o) => o.textContent);
const click = (el: Element) => act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true })));
const key = (el: Element, k: string) => act(() => void el.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true })));
const fetches = (entity: string) => ctx.server.requests.filter((r) => r.path === `${entity}/fetch`).map((r) => r.body as { PageSize?: number; Filters?: unknown });

const UUID = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const article = (i: number) => ({ Id: UUID(i), Reference: `REF-${i}`, Label: `Article ${i}`, Type: 'P' });

describe('fixed options', () => {
  it.each([
    ['1', 1],
    ['2', 2],
    ['012', '012'],
    ['', null],
  ])('choosing %j writes %j', (chosen, written) => {
    const onChange = vi.fn();
    const options = ['1', '2', '012'].map((v) => ({ value: v, label: `Choix ${v}` }));
    const view = mount(<SmartCombobox options={options} onChange={onChange} />);
    click(field(view));
    const index = chosen === '' ? 0 : options.findIndex((o) => o.value === chosen) + 1;
    click(document.querySelector(`[data-combobox-list] [data-option-index="${index}"]`)!);
    expect(onChange).toHaveBeenCalledWith(written);
    expect(document.querySelector('[data-combobox-list]')).toBeNull();
  });

  it.each([
    ['12', 12],
    ['1.5', 1.5],
    ['1.50', '1.50'],
    [' 3', ' 3'],
    [7, 7],
    [null, null],
  ])('the option value %j is written as %j', (value, written) => {
    expect(fixedOptionValue(value)).toBe(written);
  });
});

describe('store mode', () => {
  beforeEach(() => {
    ctx.server.on((request) => {
      if (request.path !== 'article/fetch') return undefined;
      const q = request.body as { PageSize?: number; Page?: number; Filters?: { Conditions?: { Rule?: Record<string, string> }[] } };
      const size = q.PageSize ?? 10;
      const page = q.Page ?? 1;
      const byId = q.Filters?.Conditions?.map((c) => c.Rule?.Id).find((v) => v !== undefined);
      if (byId !== undefined) {
        const known = byId.split(',').filter((id) => id.startsWith(UUID(0).slice(0, 24)) && Number(id.slice(24)) < 5000).map((id) => article(Number(id.slice(24))));
        return { status: 200, body: { Page: 1, PageSize: size, TotalItems: known.length, TotalPages: 1, Data: known } };
      }
      const data = [];
      for (let i = (page - 1) * size; i < Math.min(12000, page * size); i++) data.push(article(i));
      return { status: 200, body: { Page: page, PageSize: size, TotalItems: 12000, TotalPages: Math.ceil(12000 / size), Data: data } };
    });
  });

  it('ten closed fields send nothing; typing "d" opens one with "d" searched 300 ms later, 15 records', async () => {
    const view = mount(
      <>
        {Array.from({ length: 10 }, (_, i) => (
          <SmartCombobox key={i} storeName="article" value={null} onChange={() => undefined} />
        ))}
      </>,
    );
    await wait(2000);
    expect(ctx.server.requests).toHaveLength(0);

    key(field(view), 'd');
    expect(searchBox().value).toBe('d');
    await wait(299);
    expect(fetches('article').some((q) => JSON.stringify(q.Filters).includes('%d'))).toBe(false);
    await wait(1);
    const searched = fetches('article').filter((q) => JSON.stringify(q.Filters).includes('%d'));
    expect(searched).toEqual([expect.objectContaining({ PageSize: 15 })]);
  });

  it('a chosen id the server does not return shows "Introuvable" once the batch answers', async () => {
    const missing = UUID(9999);
    const view = mount(<SmartCombobox storeName="article" value={missing} onChange={() => undefined} />);
    expect(field(view).querySelector('.loading')).not.toBeNull();
    await wait(1000);
    const shown = field(view).querySelector('[data-unavailable]')!;
    expect(shown.textContent).toBe('Introuvable');
    expect(shown.getAttribute('title')).toBe(`Donnée introuvable (id ${missing})`);
  });

  it('a chosen id that is not a record id shows "Introuvable" at once, and a known one its label', async () => {
    getStoreByName('article')!.addItemToCache(article(3));
    const view = mount(
      <>
        <SmartCombobox storeName="article" value="not-an-id" onChange={() => undefined} />
        <SmartCombobox storeName="article" value={UUID(3)} onChange={() => undefined} labelField="Label" />
      </>,
    );
    const [first, second] = [...view.querySelectorAll('[data-combobox]')];
    expect(first!.textContent).toBe('Introuvable');
    expect(second!.textContent).toBe('Article 3');
  });

  it('a store name without a store says so', () => {
    const view = mount(<SmartCombobox storeName="nothingHere" value={null} />);
    expect(view.textContent).toBe('Store "nothingHere" non trouvé');
    expect(console.warn).toHaveBeenCalledWith('SmartCombobox: Store "nothingHere" not found');
  });
});

describe('multi-select', () => {
  it('opened with B and D chosen lists them first and keeps that order while they are toggled', () => {
    const options = ['A', 'B', 'C', 'D', 'E'].map((v) => ({ value: v, label: v }));
    function Multi() {
      const [values, setValues] = useState<unknown[]>(['D', 'B']);
      return <SmartCombobox multiSelect options={options} values={values as string[]} onValuesChange={setValues} />;
    }
    const view = mount(<Multi />);
    expect(field(view).textContent).toBe('2D, B');
    click(field(view));
    expect(optionLabels()).toEqual(['B', 'D', 'A', 'C', 'E']);
    const box = (label: string) => [...document.querySelectorAll<HTMLElement>('[data-combobox-list] [role=option]')].find((l) => l.textContent === label)!;
    click(box('B'));
    click(box('A'));
    expect(optionLabels()).toEqual(['B', 'D', 'A', 'C', 'E']);
    expect(field(view).textContent).toBe('2D, A');
  });
});

describe('store navigation', () => {
  it.each([
    { keys: { shiftKey: true }, sheet: [['article', UUID(3)]], list: [] },
    { keys: { ctrlKey: true }, sheet: [], list: [['article']] },
    { keys: {}, sheet: [], list: [] },
  ])('a double click with $keys', ({ keys, sheet, list }) => {
    navigation.openSheet.mockClear();
    navigation.openList.mockClear();
    const view = mount(<SmartCombobox storeName="article" value={UUID(3)} onChange={() => undefined} />);
    act(() => void field(view).dispatchEvent(new MouseEvent('dblclick', { bubbles: true, ...keys })));
    expect(navigation.openSheet.mock.calls).toEqual(sheet);
    expect(navigation.openList.mock.calls).toEqual(list);
  });
});

describe('ArticleCombobox', () => {
  const composites = [
    { Id: UUID(1), Reference: 'OUV-A', Label: 'Ouvrage A', Type: 'O' },
    { Id: UUID(2), Reference: 'OUV-B', Label: 'Ouvrage B', Type: 'O' },
  ];
  const choose = (label: string) => {
    const option = [...document.querySelectorAll('[data-combobox-list] [data-option-index]')].find((o) => o.textContent?.includes(label))!;
    click(option);
  };
  async function openWith(view: HTMLElement) {
    click(field(view));
    await settle();
  }

  it('choosing A then B before A\'s components arrive writes only B, after loading the components', async () => {
    ctx.server.table('article', composites);
    ctx.server.on((request) => {
      if (request.path !== 'componentarticle/fetch') return undefined;
      const wanted = JSON.stringify(request.body).includes(UUID(1)) ? 1000 : 10;
      return { status: 200, delayMs: wanted, body: { Page: 1, PageSize: 500, TotalItems: 0, TotalPages: 0, Data: [] } };
    });
    const onChange = vi.fn();
    const view = mount(<ArticleCombobox value={null} onChange={onChange} />);
    await openWith(view);
    choose('Ouvrage A');
    await openWith(view);
    choose('Ouvrage B');
    await advanceAndSettle(2000);
    expect(onChange.mock.calls).toEqual([[UUID(2)]]);
    const queries = ctx.server.requests.filter((r) => r.path === 'componentarticle/fetch').map((r) => r.body as { PageSize: number; Filters: unknown });
    expect(queries.map((q) => q.Filters)).toEqual([
      { Operator: 'AND', Conditions: [{ Rule: { MainArticleId: UUID(1) } }] },
      { Operator: 'AND', Conditions: [{ Rule: { MainArticleId: UUID(2) } }] },
    ]);
    expect(queries[0]!.PageSize).toBe(500);
  });

  it('a failed component load warns and writes anyway; a piece article and clearing write at once', async () => {
    ctx.server.table('article', [...composites, { Id: UUID(5), Reference: 'P-5', Label: 'Pièce 5', Type: 'P' }]);
    ctx.server.on((request) => (request.path === 'componentarticle/fetch' ? { status: 500, body: { Message: 'panne' } } : undefined));
    const onChange = vi.fn();
    const view = mount(<ArticleCombobox value={null} onChange={onChange} />);
    await openWith(view);
    choose('Ouvrage A');
    await advanceAndSettle(100);
    expect(onChange.mock.calls).toEqual([[UUID(1)]]);
    expect(console.warn).toHaveBeenCalledWith('[ouvrageComponentsLoader] composants non chargés, saisie poursuivie sans éclatement.');

    ctx.server.requests.length = 0;
    await openWith(view);
    choose('Pièce 5');
    await settle();
    await openWith(view);
    choose('--');
    expect(onChange.mock.calls.slice(1)).toEqual([[UUID(5)], [null]]);
    expect(ctx.server.requests.filter((r) => r.path === 'componentarticle/fetch')).toHaveLength(0);
  });
});

describe('free text', () => {
  const type = (input: HTMLInputElement, text: string) =>
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
  const options = ['Chaudière', 'Pompe à chaleur'].map((label, i) => ({ value: `k${i}`, label }));

  it.each([
    { typed: 'Chaudière fioul', end: 'blur', written: [['Chaudière fioul']] },
    { typed: 'Chaudière fioul', end: 'Enter', written: [['Chaudière fioul']] },
    { typed: '', end: 'blur', written: [[null]] },
    { typed: 'Ancien', end: 'Escape', written: [] },
  ])('typing $typed then $end writes $written', ({ typed, end, written }) => {
    const onChange = vi.fn();
    const view = mount(<SmartCombobox freeText options={options} value="Ancien texte" onChange={onChange} />);
    const input = view.querySelector<HTMLInputElement>('[data-combobox-text]')!;
    type(input, typed);
    if (end === 'blur') {
      act(() => input.focus());
      act(() => input.blur());
    } else key(input, end);
    expect(onChange.mock.calls).toEqual(written);
    if (end === 'Escape') expect(input.value).toBe('Ancien texte');
  });

  it('a proposal writes its label, not its value', () => {
    const onChange = vi.fn();
    const view = mount(<SmartCombobox freeText options={options} value={null} onChange={onChange} />);
    key(view.querySelector('[data-combobox-text]')!, 'ArrowDown');
    click([...document.querySelectorAll('[data-combobox-list] [data-option-index]')].find((o) => o.textContent === 'Pompe à chaleur')!);
    expect(onChange).toHaveBeenCalledWith('Pompe à chaleur');
  });
});
