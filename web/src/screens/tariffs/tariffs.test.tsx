// The tariff sheet over the core's stores: links to contract types kept as a set (a stored link
// marked and unmarked rather than made twice), one product account field per VAT rate of the
// company in the parameters' order, conditions replaced rather than added, and the conditions
// card only for a contract option.
import '../../kit/testing/withDom';
import { act } from 'react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import { settle } from '../../kit/search/testing/settle';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { applyTariffConditions } from './applyTariffConditions';
import { TariffSheet } from './TariffSheet';
import { useLinkSetEditor } from './useLinkSetEditor';

const ctx = useNodeCore(['tariff', 'tariffContractType', 'optionCondition', 'vat', 'parameter', 'rateAccount', 'contractType', 'deviceCategory', 'geographicalArea']);
beforeAll(() => initKitTexts());
const { mount } = mountForTest();
const T1 = '0190a000-0000-7000-8000-0000000000b1';
const store = (name: string) => getStoreByName(name)!;

beforeEach(() => {
  ctx.server.on((r) => (r.path.endsWith('/fetch') ? { status: 200, body: { Page: 1, PageSize: 200, TotalItems: 0, TotalPages: 0, Data: [] } } : undefined));
});

describe('useLinkSetEditor', () => {
  let editor: ReturnType<typeof useLinkSetEditor>;
  function Probe() {
    editor = useLinkSetEditor({ linkStore: 'tariffContractType', parentKey: 'TariffId', targetKey: 'ContractTypeId', parentId: T1 });
    return null;
  }
  const links = () => store('tariffContractType').getItems().filter((l) => l.TariffId === T1);
  const set = async (ids: string[]) => {
    act(() => editor.setValues(ids));
    await settle();
  };

  it('marks a stored link deleted when unticked and restores that same link when ticked again; a new link is dropped', async () => {
    store('tariffContractType').addItemsToCache([{ Id: 'l1', TariffId: T1, ContractTypeId: 'ct1' }, { Id: 'lx', TariffId: 'other', ContractTypeId: 'ct1' }]);
    mount(<Probe />);
    await settle();
    expect(editor.values).toEqual(['ct1']);

    await set([]);
    expect(store('tariffContractType').isItemDeleted('l1')).toBe(true);
    expect(editor.values).toEqual([]);

    await set(['ct1', 'ct2']);
    expect(store('tariffContractType').isItemDeleted('l1')).toBe(false);
    expect(links().map((l) => l.ContractTypeId).sort()).toEqual(['ct1', 'ct2']);
    const created = links().find((l) => l.ContractTypeId === 'ct2')!;
    expect(store('tariffContractType').isItemCreated(String(created.Id))).toBe(true);

    await set(['ct1']);
    expect(links().map((l) => l.Id)).toEqual(['l1']);
    expect(store('tariffContractType').getById('lx')).toBeDefined();
  });
});

describe('the tariff sheet', () => {
  const parameter = (Name: string, Value: string) => ({ Id: `p-${Name}`, Name, Value, Type: 'decimal' });
  const tariff = (values: Record<string, unknown>) => store('tariff').addItemsToCache([{ Id: T1, Label: 'Entretien chaudière', AvailableInApp: true, ...values }]);

  it('shows one product account field per VAT rate of the parameters that a VAT record has, in their order, the rate 0 last', async () => {
    store('parameter').addItemsToCache([parameter('vatRate4', '20'), parameter('vatRate5', '10'), parameter('vat1', '5.5'), parameter('vatRate3', '7')]);
    store('vat').addItemsToCache([
      { Id: 'v0', Vat1: 0 },
      { Id: 'v55', Vat1: 5.5 },
      { Id: 'v10', Vat1: 10 },
      { Id: 'v20', Vat1: 20 },
    ]);
    store('rateAccount').addItemsToCache([{ Id: 'ra1', TariffId: T1, VatId: 'v10', AccountType: 'produit', Account: '706100' }]);
    tariff({});
    const view = mount(<TariffSheet entityId={T1} />);
    await settle();
    const fields = [...view.querySelectorAll('[data-product-account]')];
    expect(fields.map((f) => f.getAttribute('data-product-account'))).toEqual(['20', '10', '5.5', '0']);
    expect(fields.map((f) => f.textContent)).toEqual(['TVA 20%', 'TVA 10%', 'TVA 5.5%', 'TVA 0%']);
    expect((fields[1]!.querySelector('input') as HTMLInputElement).value).toBe('706100');
    expect(view.querySelector('[data-condition-group]')).toBeNull();
    // The link choices are named by the link entities' field labels.
    for (const label of ['Type de contrat', "Catégorie d'appareil", 'Zone géographique']) expect(view.textContent).toContain(label);
  });

  it('shows the conditions of a contract option, and applying them twice replaces them', async () => {
    vi.spyOn(notify, 'confirm').mockResolvedValue(true);
    const info = vi.spyOn(notify, 'info').mockImplementation(() => undefined);
    store('deviceCategory').addItemsToCache([{ Id: 'dc1', Label: 'Chaudière gaz' }]);
    store('contractType').addItemsToCache([{ Id: 'ct1', Label: 'Contrat | Confort' }, { Id: 'ct2', Label: 'Contrat Essentiel' }]);
    store('optionCondition').addItemsToCache([{ Id: 'oc1', TariffId: T1, ConditionType: 1, Conditionlabel: 'Contrat Essentiel' }]);
    tariff({ ContractOption: true });
    const view = mount(<TariffSheet entityId={T1} />);
    await settle();
    const box = (type: number, label: string) =>
      [...view.querySelectorAll(`[data-condition-group="${type}"] label`)].find((l) => l.textContent === label)!.querySelector('input')!;
    expect(box(1, 'Contrat Essentiel').checked).toBe(true);
    act(() => box(0, 'Chaudière gaz').click());
    act(() => box(1, 'Contrat | Confort').click());
    const apply = () => [...view.querySelectorAll('button')].find((b) => b.textContent === 'Appliquer les conditions')!;
    for (let round = 0; round < 2; round++) {
      await act(async () => apply().click());
      await settle();
    }
    expect(info.mock.calls.map((c) => c[0])).toEqual(['3 conditions enregistrées', '3 conditions enregistrées']);
    const live = store('optionCondition')
      .getItems()
      .filter((c) => c.TariffId === T1 && !store('optionCondition').isItemDeleted(String(c.Id)));
    expect(live.map((c) => [c.ConditionType, c.Conditionlabel, c.MinimumDeviceAge]).sort()).toEqual([
      [0, 'Chaudière gaz', 0],
      [1, 'Contrat Essentiel', null],
      [1, 'Contrat | Confort', null],
    ]);
    expect(store('optionCondition').isItemDeleted('oc1')).toBe(true);
  });

  it('applies nothing to a tariff without id', () => {
    expect(applyTariffConditions({ Label: 'x' }, ['1|a'])).toBe(0);
  });
});
