// The client, client-at-site and device selects: how their options and closed fields read the
// related records through the core's display names, and the client-at-site select's onSelect.
import '../testing/withDom';
import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { initKitTexts } from '../testing/initKitTexts';
import { ClientCombobox } from './ClientCombobox';
import { DeviceCombobox } from './DeviceCombobox';
import { SiteClientCombobox } from './SiteClientCombobox';
import { advanceAndSettle } from './testing/advanceAndSettle';
import { mountForTest } from './testing/mountForTest';

const STORES = ['client', 'legalEntity', 'physicalEntity', 'site', 'address', 'siteClient', 'device', 'deviceBrand', 'deviceType', 'deviceCategory'];
const ctx = useNodeCore(STORES);
beforeAll(() => initKitTexts());
const { mount } = mountForTest();
beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
// Label requests still waiting for the batcher's timer are sent before the clock is given
// back, so none is left pending for the next test.
afterEach(async () => {
  await advanceAndSettle(1000);
  vi.useRealTimers();
});

const uuid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const cache = (store: string, records: Record<string, unknown>[]) => getStoreByName(store)!.addItemsToCache(records);
const open = async (view: HTMLElement) => {
  act(() => void view.querySelector('[data-combobox]')!.dispatchEvent(new MouseEvent('click', { bubbles: true })));
  await advanceAndSettle(0);
};
const optionLines = () =>
  [...document.querySelectorAll('[data-combobox-list] [data-option-index]')].map((o) =>
    [...o.querySelectorAll('.truncate')].map((line) => line.textContent),
  );

function seed() {
  cache('legalEntity', [{ Id: 'le1', Name: 'Hôtel du Parc' }]);
  cache('physicalEntity', [{ Id: 'pe1', LastName: 'Dupont', FirstName: 'Jean' }]);
  cache('address', [{ Id: 'a1', Address1: '12 rue Pasteur', Zip: '69003', City: 'Lyon' }]);
  cache('site', [{ Id: 's1', Name: 'Dupont - Lyon', AddressId: 'a1' }, { Id: 's2', Name: '' }]);
  cache('deviceCategory', [{ Id: 'dc1', Label: 'Chaudière' }]);
  cache('deviceBrand', [{ Id: 'db1', Label: 'Frisquet' }]);
}

describe('selects over display names', () => {
  it.each([
    {
      name: 'clients',
      table: 'client',
      rows: [
        { Id: 'c1', Reference: 'C00001', PhysicalEntityId: 'pe1' },
        { Id: 'c2', Reference: '', LegalEntityId: 'le1' },
        { Id: 'c3', Reference: '' },
      ],
      render: () => <ClientCombobox value="c1" onChange={() => undefined} allowClear={false} />,
      lines: [['Dupont Jean', 'C00001'], ['Hôtel du Parc', '—'], ['—', '—']],
      closed: 'Dupont Jean — C00001',
    },
    {
      name: 'clients at sites',
      table: 'siteClient',
      rows: [
        { Id: 'sc1', ClientId: 'c1', SiteId: 's1' },
        { Id: 'sc2', ClientId: 'c-gone', SiteId: 's2' },
      ],
      render: () => <SiteClientCombobox value="sc1" onChange={() => undefined} allowClear={false} />,
      lines: [['Dupont JeanC00001', 'Dupont - Lyon - 12 rue Pasteur - 69003 Lyon'], ['Client #c-gone', 'Site #s2']],
      closed: 'Dupont Jean — Dupont - Lyon',
    },
    {
      name: 'devices',
      table: 'device',
      rows: [
        { Id: 'd1', DeviceCategoryId: 'dc1', DeviceBrandId: 'db1', Location: 'Cave', SerialNumber: 'SN1' },
        { Id: 'd2', Location: 'Cuisine' },
      ],
      render: () => <DeviceCombobox value="d1" onChange={() => undefined} allowClear={false} />,
      lines: [['Chaudière Frisquet', 'Cave (SN1)'], ['—', 'Cuisine']],
      closed: 'Chaudière Frisquet Cave (SN1)',
    },
  ])('$name: options and the closed field read the related records', async ({ table, rows, render, lines, closed }) => {
    seed();
    cache('client', [{ Id: 'c1', Reference: 'C00001', PhysicalEntityId: 'pe1' }]);
    // The client the server does not have is answered as missing, not retried.
    ctx.server.table('client', []);
    ctx.server.table(table, rows);
    const view = mount(render());
    await open(view);
    expect(optionLines()).toEqual(lines);
    act(() => void document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(view.querySelector('[data-combobox]')!.textContent).toBe(closed);
  });

  it('a chosen client at a site shows its client once the batcher has brought the client and its person', async () => {
    seed();
    cache('siteClient', [{ Id: uuid(1), ClientId: uuid(2), SiteId: 's1' }]);
    ctx.server.table('client', [{ Id: uuid(2), Reference: 'C00002', LegalEntityId: uuid(3) }]);
    ctx.server.table('legalEntity', [{ Id: uuid(3), Name: 'Garage Central' }]);
    const view = mount(<SiteClientCombobox value={uuid(1)} onChange={() => undefined} />);
    expect(view.querySelector('[data-combobox]')!.textContent).toBe(`Client #${uuid(2)} — Dupont - Lyon`);
    await advanceAndSettle(1000);
    await advanceAndSettle(1000);
    expect(view.querySelector('[data-combobox]')!.textContent).toBe('Garage Central — Dupont - Lyon');
  });

  it('onSelect hears the chosen client at a site, or null, before it is written', async () => {
    seed();
    ctx.server.table('siteClient', [{ Id: 'sc1', ClientId: 'c1', SiteId: 's1' }]);
    const order: string[] = [];
    const view = mount(
      <SiteClientCombobox value={null} onSelect={(id) => order.push(`select ${id}`)} onChange={(v) => order.push(`write ${v}`)} />,
    );
    await open(view);
    const choose = (index: number) =>
      act(() => void document.querySelectorAll<HTMLElement>('[data-combobox-list] [data-option-index]')[index]!.dispatchEvent(new MouseEvent('click', { bubbles: true })));
    choose(1);
    await open(view);
    choose(0);
    expect(order).toEqual(['select sc1', 'write sc1', 'select null', 'write null']);
  });
});
