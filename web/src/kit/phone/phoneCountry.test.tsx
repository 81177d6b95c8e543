// The country a stored national phone number is read in: the company's (its agency's
// address), not the interface language's; the language's only when the company has none.
import '../testing/withDom';
import i18next from 'i18next';
import { act } from 'react';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { initKitTexts } from '../testing/initKitTexts';
import { signedInUserForTest } from '../testing/signedInUserForTest';
import { countryCodeOf } from './countryCodeOf';
import { PhoneInput } from './PhoneInput';
import { mountPerTest } from '../testing/mountPerTest';

useNodeCore(['agency', 'userAgency', 'site', 'address']);
const signIn = signedInUserForTest();
beforeAll(() => initKitTexts());
afterAll(() => i18next.changeLanguage('fr'));

const { mount } = mountPerTest();

const USER = '0b5e3f1a-6c1d-4e2a-9f00-0000000000aa';
/** Two agencies, the user's being the second, each with its site's address in `countries`. */
function company(countries: [string | null, string | null]) {
  signIn(USER);
  getStoreByName('address')!.addItemsToCache(countries.map((c, i) => ({ Id: `ad${i}`, City: 'Lyon', Country: c })));
  getStoreByName('site')!.addItemsToCache(countries.map((_, i) => ({ Id: `si${i}`, AddressId: `ad${i}` })));
  getStoreByName('agency')!.addItemsToCache(countries.map((_, i) => ({ Id: `ag${i}`, Name: `Agence ${i}`, SiteId: `si${i}` })));
  getStoreByName('userAgency')!.addItemsToCache([{ Id: 'ua1', UserId: USER, AgencyId: 'ag1', IsPrimary: true }]);
}

describe('phone country', () => {
  it.each([
    // language, the two agencies' countries, country offered, warning shown
    ['en', ['France', 'France'], 'FR', false],
    ['es', ['France', 'France'], 'FR', false],
    ['fr', ['France', 'France'], 'FR', false],
    // The user's own agency wins over the first one.
    ['en', ['Espagne', 'FR'], 'FR', false],
    ['en', [null, 'France'], 'FR', false],
    // No company country: the interface language's, as before (a French number looks wrong in Great Britain).
    ['en', [null, null], 'GB', true],
    ['es', [null, 'Atlantide'], 'ES', true],
  ] as const)('%s with agencies in %j: "06 60 73 00 00" is read in %s (warning %s)', async (language, countries, shown, warned) => {
    await act(async () => void (await i18next.changeLanguage(language)));
    company([...countries]);
    const view = mount(<PhoneInput value="06 60 73 00 00" onChange={() => undefined} />);
    expect(view.querySelector('[data-phone-country]')!.getAttribute('data-phone-country')).toBe(shown);
    expect(view.querySelector('[data-phone-warning]') !== null).toBe(warned);
    expect(view.querySelector<HTMLInputElement>('input[type=tel]')!.value).toBe('06 60 73 00 00');
  });

  it('an international number keeps its own country, whatever the company', async () => {
    await act(async () => void (await i18next.changeLanguage('en')));
    company(['France', 'France']);
    const view = mount(<PhoneInput value="+32470123456" onChange={() => undefined} />);
    expect(view.querySelector('[data-phone-country]')!.getAttribute('data-phone-country')).toBe('BE');
  });

  it.each([
    ['France', 'FR'],
    [' france ', 'FR'],
    ['FR', 'FR'],
    ['Belgique', 'BE'],
    ['Spain', 'ES'],
    ['España', 'ES'],
    ['espana', 'ES'],
    ['Royaume-Uni', 'GB'],
    ['Atlantide', null],
    ['', null],
    [null, null],
  ])('the country %j is %s', (name, code) => {
    expect(countryCodeOf(name)).toBe(code);
  });
});
