// The relation selects: the conditions they add and how their options read.
import '../testing/withDom';
import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { initKitTexts } from '../testing/initKitTexts';
import { signedInUserForTest } from '../testing/signedInUserForTest';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { AddressCombobox } from './AddressCombobox';
import { AgencyCombobox } from './AgencyCombobox';
import { addressLines } from './addressLines';
import { ContractCombobox } from './ContractCombobox';
import { TechnicianCombobox } from './TechnicianCombobox';
import { advanceAndSettle } from './testing/advanceAndSettle';
import { mountForTest } from './testing/mountForTest';

const ctx = useNodeCore(['technician', 'address', 'contract', 'agency', 'userAgency']);
const signIn = signedInUserForTest();
beforeAll(() => initKitTexts());
const { mount } = mountForTest();
beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
afterEach(() => vi.useRealTimers());
const open = async (view: HTMLElement) => {
  act(() => void view.querySelector('[data-combobox]')!.dispatchEvent(new MouseEvent('click', { bubbles: true })));
  await advanceAndSettle(0);
};
const options = () => [...document.querySelectorAll('[data-combobox-list] [data-option-index]')].map((o) => o.textContent);

describe('relation selects', () => {
  it('a technician field offers only technicians in service, searched on the server even for a small table', async () => {
    ctx.server.table('technician', [{ Id: 't1', Name: 'Paul', Obsolete: false }]);
    const view = mount(<TechnicianCombobox value={null} onChange={() => undefined} extraConditions={[{ Rule: { AgencyId: 'ag1' } }]} />);
    await open(view);
    act(() => {
      const input = document.querySelector<HTMLInputElement>('[data-combobox-list] input')!;
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'pa');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await advanceAndSettle(300);
    const filters = ctx.server.requests.filter((r) => r.path === 'technician/fetch').map((r) => (r.body as { Filters: { Conditions: unknown[] } }).Filters.Conditions);
    expect(filters.at(-1)).toEqual([{ Rule: { Obsolete: 'false' } }, { Rule: { AgencyId: 'ag1' } }, { Rule: { Name: '%pa' } }]);
  });

  it('a field with conditions and no match hints to type, then says there is no result', async () => {
    ctx.server.table('technician', []);
    const view = mount(<TechnicianCombobox value={null} onChange={() => undefined} />);
    await open(view);
    expect(ctx.server.requests.filter((r) => r.path === 'technician/fetch').map((r) => (r.body as { PageSize: number }).PageSize)).toEqual([100]);
    expect(document.querySelector('[data-dropdown-empty]')!.textContent).toBe('Tapez pour rechercher...');
    act(() => {
      const input = document.querySelector<HTMLInputElement>('[data-combobox-list] input')!;
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'zz');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await advanceAndSettle(300);
    expect(document.querySelector('[data-dropdown-empty]')!.textContent).toBe('Aucun résultat');
  });

  it.each([
    [{ Address1: '3 rue des Lilas', AdditionalAddress: 'Bât. B', Zip: '69003', City: 'Lyon', Country: 'France' }, { first: '3 rue des Lilas - Bât. B', second: '69003 Lyon - France', selected: '3 rue des Lilas — 69003 Lyon' }],
    [{ Zip: '69003' }, { first: '—', second: '69003', selected: '69003' }],
    [{}, { first: '—', second: '', selected: '—' }],
  ])('address lines of %j', (address, lines) => {
    expect(addressLines(address)).toEqual(lines);
  });

  it('address options show two lines; contract options carry their status', async () => {
    ctx.server.table('address', [{ Id: 'ad1', Address1: '3 rue des Lilas', Zip: '69003', City: 'Lyon' }]);
    ctx.server.table('contract', [{ Id: 'k1', ContractNumber: 'CT-7', Active: true }]);
    const address = mount(<AddressCombobox value={null} onChange={() => undefined} allowClear={false} />);
    await open(address);
    expect(options()).toEqual(['3 rue des Lilas69003 Lyon']);
    const contract = mount(<ContractCombobox value="k1" onChange={() => undefined} allowClear={false} />);
    await open(contract);
    expect(document.querySelector('[data-combobox-list] [data-contract-status]')!.textContent).toBe('✓Actif');
    expect(contract.querySelector('[data-combobox]')!.textContent).toBe('CT-7✓Actif');
  });
});

describe('AgencyCombobox', () => {
  it.each([
    { links: ['ag1'], agencies: ['ag1', 'ag2'], editable: false },
    { links: ['ag1', 'ag2'], agencies: ['ag1', 'ag2'], editable: true },
    { links: [], agencies: ['ag1', 'ag2'], editable: true },
    { links: [], agencies: ['ag1'], editable: false },
  ])('links $links, agencies $agencies: editable $editable', ({ links, agencies, editable }) => {
    signIn('u1');
    getStoreByName('agency')!.addItemsToCache(agencies.map((id) => ({ Id: id, Name: id.toUpperCase() })));
    getStoreByName('userAgency')!.addItemsToCache([
      ...links.map((agencyId, i) => ({ Id: `ua${i}`, UserId: 'u1', AgencyId: agencyId })),
      { Id: 'other', UserId: 'u2', AgencyId: 'ag1' },
    ]);
    const view = mount(<AgencyCombobox value="ag1" onChange={() => undefined} />);
    expect(view.querySelector('[data-combobox]') !== null).toBe(editable);
    signIn(null);
  });
});
