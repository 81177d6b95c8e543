// The site sections over the core's stores: "Changer de site" drops a site made here and keeps
// one picked from the list; a VAT change asks to pass it on to the devices only from one rate
// to another; a suggestion fills the address, any other text does nothing.
import '../../../kit/testing/withDom';
import { act } from 'react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { FormProvider } from '../../../kit/form/FormProvider';
import { mountForTest } from '../../../kit/search/testing/mountForTest';
import { settle } from '../../../kit/search/testing/settle';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { useAddressAutocomplete } from '../hooks/useAddressAutocomplete';
import { addressSearchService } from '../services/AddressSearchService';
import { SitePickerSection } from './SitePickerSection';
import { useSiteVatChange } from '../hooks/useSiteVatChange';

const ctx = useNodeCore(['site', 'address', 'vat', 'device', 'siteDevice']);
beforeAll(() => initKitTexts());
const { mount } = mountForTest();
const S1 = '0190a000-0000-7000-8000-0000000000d1';
const sites = () => getStoreByName('site')!;

beforeEach(() => {
  ctx.server.on((r) => (r.path.endsWith('/fetch') ? { status: 200, body: { Page: 1, PageSize: 500, TotalItems: 0, TotalPages: 0, Data: [] } } : undefined));
});

describe('SitePickerSection', () => {
  it.each([
    { how: 'created here', created: true, stays: false },
    { how: 'picked from the list', created: false, stays: true },
  ])('"Changer de site" on a site $how: kept in the store $stays', async ({ created, stays }) => {
    const id = created ? sites().createItemLocally({ Name: 'Nouveau' }) : (sites().addItemsToCache([{ Id: S1, Name: 'Existant' }]), S1);
    const onSiteIdChange = vi.fn();
    const view = mount(<SitePickerSection siteId={id} onSiteIdChange={onSiteIdChange} />);
    await settle();
    const change = [...view.querySelectorAll('button')].find((b) => b.textContent === 'Changer de site')!;
    act(() => change.click());
    expect(onSiteIdChange).toHaveBeenCalledWith(null);
    expect(sites().getById(id) !== undefined).toBe(stays);
  });

  it('creates a site named for its owner', async () => {
    const onSiteIdChange = vi.fn();
    const view = mount(<SitePickerSection siteId={null} onSiteIdChange={onSiteIdChange} siteNameForCreation="SAINT-GOBAIN" />);
    await settle();
    act(() => [...view.querySelectorAll('button')].find((b) => b.textContent === 'Créer un nouveau site')!.click());
    const id = onSiteIdChange.mock.calls[0]![0] as string;
    expect(sites().getById(id)!.Name).toBe('SAINT-GOBAIN');
  });
});

describe('useSiteVatChange', () => {
  it.each([
    { from: null, to: 'v20', asks: false, answer: false },
    { from: 'v10', to: 'v20', asks: true, answer: false },
    { from: 'v10', to: 'v20', asks: true, answer: true },
    { from: 'v10', to: null, asks: false, answer: false },
  ])('from $from to $to asks $asks (answered $answer)', async ({ from, to, asks, answer }) => {
    getStoreByName('vat')!.addItemsToCache([{ Id: 'v10', Vat1: 10 }, { Id: 'v20', Vat1: 20 }]);
    sites().addItemsToCache([{ Id: S1, Name: 'Site', VatId: from }]);
    getStoreByName('device')!.addItemsToCache([{ Id: 'd1', VatId: 'v10' }]);
    getStoreByName('siteDevice')!.addItemsToCache([{ Id: 'sd1', SiteId: S1, DeviceId: 'd1' }]);
    const confirm = vi.spyOn(notify, 'confirm').mockResolvedValue(answer);
    let vat: ReturnType<typeof useSiteVatChange> | undefined;
    function Probe() {
      vat = useSiteVatChange();
      return null;
    }
    mount(
      <FormProvider storeName="site" itemId={S1}>
        <Probe />
      </FormProvider>,
    );
    await settle();
    await act(async () => vat!.onChange(to));
    await settle();
    expect(sites().getById(S1)!.VatId ?? null).toBe(to);
    expect(confirm.mock.calls.map((c) => [c[0], c[1]?.title])).toEqual(asks ? [['Propager la TVA vers les appareils du site ?', 'Propagation TVA']] : []);
    expect(getStoreByName('device')!.getById('d1')!.VatId).toBe(answer ? 'v20' : 'v10');
  });
});

describe('useAddressAutocomplete', () => {
  it('fills the address from a current suggestion only', async () => {
    vi.spyOn(addressSearchService, 'autocomplete').mockResolvedValue([{ placeId: 'p1', description: '10 Rue de la République 69001 Lyon' }]);
    vi.spyOn(addressSearchService, 'getPlaceDetails').mockReturnValue({ address1: '10 Rue de la République', city: 'Lyon', zip: '69001', country: 'France', latitude: 45.76, longitude: 4.83 });
    const written: [string, unknown][] = [];
    let search: ReturnType<typeof useAddressAutocomplete> | undefined;
    function Probe() {
      search = useAddressAutocomplete((f, v) => written.push([f, v]));
      return null;
    }
    mount(<Probe />);
    await act(async () => search!.onSearch('10 rue'));
    await settle();
    expect(search!.suggestions).toEqual(['10 Rue de la République 69001 Lyon']);
    act(() => search!.onSuggestionSelected('10 Rue Autre'));
    expect(written).toEqual([]);
    act(() => search!.onSuggestionSelected('10 Rue de la République 69001 Lyon'));
    expect(written).toEqual([
      ['Address1', '10 Rue de la République'],
      ['City', 'Lyon'],
      ['Zip', '69001'],
      ['Country', 'France'],
      ['Latitude', 45.76],
      ['Longitude', 4.83],
    ]);
    expect(search!.suggestions).toEqual([]);
  });
});
