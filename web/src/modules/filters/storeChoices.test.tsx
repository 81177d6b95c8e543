// The choices of a filter over a store, with the real stores and the core behind a fake
// business server: a first page of 200 records, then search and paging on the server, the
// chips' live record labels, and what a failing search leaves on screen.
import '../../kit/testing/withDom';
import { act, useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { type SeenRequest } from '../../../tests/support/fakeBusinessServer';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { advanceAndSettle } from '../../kit/search/testing/advanceAndSettle';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import { settle } from '../../kit/search/testing/settle';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import type { ActiveFilter } from '../tables/filters/ActiveFilter';
import type { FilterSpec } from '../tables/filters/FilterSpec';
import { FilterBuilder } from './components/FilterBuilder';

const ctx = useNodeCore(['technician']);
beforeAll(() => initKitTexts());
const { mount } = mountForTest();
beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
afterEach(() => vi.useRealTimers());

const UUID = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const TECHNICIAN: FilterSpec = { key: 'technicianId', type: 'multiselect', fieldName: 'TechnicianId', label: 'Technicien', storeName: 'technician' };
const ONE_TECHNICIAN: FilterSpec = { ...TECHNICIAN, key: 'lastTechnicianId', type: 'select', label: 'Dernier technicien' };

interface Query {
  Filters?: { Conditions?: unknown[] };
  Page?: number;
  PageSize?: number;
}
const queries = (): Query[] => ctx.server.requests.filter((r: SeenRequest) => r.path === 'technician/fetch').map((r) => r.body as Query);

/** 250 technicians; a "contains" rule (the "%" text of a search) is answered too. */
function technicians(count = 250) {
  const all = Array.from({ length: count }, (_, i) => ({ Id: UUID(i), Name: `Tech ${String(i).padStart(3, '0')}` }));
  ctx.server.on((request) => {
    if (request.path !== 'technician/fetch') return undefined;
    const q = request.body as Query;
    const text = /"%([^"]*)"/.exec(JSON.stringify(q.Filters ?? {}))?.[1]?.toLowerCase();
    const ids = /"Id":"([^"]*)"/.exec(JSON.stringify(q.Filters ?? {}))?.[1]?.split(',');
    const rows = all.filter((r) => (!text || r.Name.toLowerCase().includes(text)) && (!ids || ids.includes(r.Id)));
    const size = q.PageSize ?? 10;
    const page = q.Page ?? 1;
    return { status: 200, body: { Page: page, PageSize: size, TotalItems: rows.length, TotalPages: Math.ceil(rows.length / size), Data: rows.slice((page - 1) * size, page * size) } };
  });
}

function mountBuilder(initial: ActiveFilter[] = []) {
  const changes: ActiveFilter[][] = [];
  function Host() {
    const [filters, setFilters] = useState<ActiveFilter[]>(initial);
    return <FilterBuilder filterSpecs={[TECHNICIAN, ONE_TECHNICIAN]} activeFilters={filters} onFilterChange={(next) => (changes.push(next), setFilters(next))} />;
  }
  const host = mount(<Host />);
  const click = (el: Element | null | undefined) => act(() => (el as HTMLElement).click());
  const options = () => [...host.querySelectorAll('[data-filter-step="value"] [role="option"]')].map((o) => o.textContent);
  const search = (text: string) =>
    act(() => {
      const input = host.querySelector<HTMLInputElement>('[data-filter-step="value"] input')!;
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
  const button = (text: string) => [...host.querySelectorAll('button')].find((b) => b.textContent?.includes(text));
  const chip = (key: string) => host.querySelector(`[data-filter-chip="${key}"] [data-filter-chip-value]`);
  const openField = (label: string) => {
    click(host.querySelector('[data-filter-builder] > input'));
    click(button(label));
  };
  return { host, changes, click, options, search, button, chip, openField };
}

describe('the choices of a filter over a store', () => {
  it('preloads 200 records, finds one beyond them on the server, then pages once on scrolling to the end', async () => {
    technicians();
    const b = mountBuilder();
    b.openField('Technicien');
    await settle();
    expect(queries()).toEqual([expect.objectContaining({ Page: 1, PageSize: 200 })]);
    expect(b.options()).toHaveLength(200);

    ctx.server.requests.length = 0;
    b.search('tech 245');
    await advanceAndSettle(300);
    expect(JSON.stringify(queries().at(-1)?.Filters)).toContain('%tech 245');
    expect(b.options()).toEqual(['Tech 245']);
    b.click(b.host.querySelector('[data-filter-step="value"] [role="option"]'));

    b.search('');
    await advanceAndSettle(300);
    expect(b.options()).toHaveLength(200);
    ctx.server.requests.length = 0;
    const list = () => b.host.querySelector('[data-filter-step="value"] [role="listbox"]')!;
    act(() => void list().dispatchEvent(new Event('scroll')));
    act(() => void list().dispatchEvent(new Event('scroll')));
    await settle();
    expect(queries()).toEqual([expect.objectContaining({ Page: 2, PageSize: 200 })]);
    expect(b.options()).toHaveLength(250);

    b.click(b.button('Appliquer'));
    expect(b.changes.at(-1)).toEqual([expect.objectContaining({ value: [UUID(245)] })]);
    expect(b.chip('technicianId')?.textContent).toBe('Tech 245');
  });

  it('select-all confirms every choice loaded so far', async () => {
    technicians();
    const b = mountBuilder();
    b.openField('Technicien');
    await settle();
    b.click(b.button('Tous'));
    b.click(b.button('Appliquer'));
    expect((b.changes.at(-1)![0]!.value as string[]).length).toBe(200);
    expect(b.chip('technicianId')?.textContent).toBe('200 sélectionnés');
  });

  it('a chip whose records are not cached shows their labels once they arrive and follows their changes; a record that no longer exists shows the warning', async () => {
    technicians(10);
    const b = mountBuilder([
      { id: 'm', spec: TECHNICIAN, value: [UUID(3), UUID(5)] },
      { id: 's', spec: ONE_TECHNICIAN, value: UUID(999) },
    ]);
    expect(b.chip('technicianId')?.querySelectorAll('[data-entity-label="loading"]')).toHaveLength(2);
    await advanceAndSettle(1000);
    expect(b.chip('technicianId')?.textContent).toBe('Tech 003, Tech 005');
    expect(b.chip('lastTechnicianId')?.querySelector('[data-entity-label="unavailable"]')).not.toBeNull();

    act(() => getStoreByName('technician')!.updateItemLocally(UUID(5), { Name: 'Martin' }));
    expect(b.chip('technicianId')?.textContent).toBe('Tech 003, Martin');
  });

  it('a search that fails keeps the choices already loaded and stops saying it is loading', async () => {
    technicians();
    const b = mountBuilder();
    b.openField('Technicien');
    await settle();
    ctx.server.on((request) => (request.path === 'technician/fetch' ? { status: 500, body: { Message: 'down' } } : undefined));
    b.search('zz');
    await advanceAndSettle(300);
    expect(b.options()).toHaveLength(200);
    expect(b.host.textContent).not.toContain('Chargement...');
    expect(b.host.querySelector('[data-filter-step="value"] .loading')).toBeNull();
  });
});
