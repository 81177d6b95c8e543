// The number field in each interface language: what it shows, what it reads from a typed or
// pasted entry, and that an entry it cannot read stays, marked, and writes nothing.
import '../testing/withDom';
import i18next from 'i18next';
import { act } from 'react';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { FormProvider } from '../form/FormProvider';
import { initKitTexts } from '../testing/initKitTexts';
import { formatNumberEntry } from './formatNumberEntry';
import { intlLocaleOf } from './intlLocaleOf';
import { NumberInput } from './NumberInput';
import { readLocaleNumber } from './readLocaleNumber';
import { roundHalfUp } from './roundHalfUp';
import { mountPerTest } from '../testing/mountPerTest';

useNodeCore(['article']);
beforeAll(() => initKitTexts());
afterAll(() => i18next.changeLanguage('fr'));

const { mount } = mountPerTest();
function type(element: HTMLInputElement, text: string) {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(element, text);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
function paste(element: HTMLInputElement, text: string) {
  // A paste reaches the field as a change of its whole text, as the browser inserts it.
  act(() => element.focus());
  type(element, text);
}
function leave(element: HTMLElement) {
  act(() => element.focus());
  act(() => element.blur());
}
const inLanguage = (language: string) => act(async () => void (await i18next.changeLanguage(language)));
// The narrow no-break space French groups thousands with.
const nb = '\u202f';

describe('number reading in the interface language', () => {
  it.each([
    // language, typed, read (undefined: empty, null: unreadable)
    ['fr', '1 234,56', 1234.56],
    ['fr', `1${nb}234,56`, 1234.56],
    ['fr', '1234,5', 1234.5],
    ['fr', '12.5', 12.5],
    ['fr', '-3,5', -3.5],
    ['fr', '\u22123,5', -3.5],
    ['fr', ',5', 0.5],
    ['fr', '  ', undefined],
    ['fr', '1,234.56', null],
    ['fr', '1.234,56', null],
    ['fr', '45a', null],
    ['fr', '1e309', null],
    ['fr', 'NaN', null],
    ['fr', 'Infinity', null],
    ['fr', '12 34', null],
    ['fr', '1,2,3', null],
    ['en', '1,234.56', 1234.56],
    ['en', '1234.56', 1234.56],
    ['en', '12,345,678.9', 12345678.9],
    ['en', '-0.25', -0.25],
    ['en', '1,5', null],
    ['en', '1 234,56', null],
    ['en', '45a', null],
    ['es', '1.234,56', 1234.56],
    ['es', '1234,56', 1234.56],
    ['es', '1 234,56', 1234.56],
    ['es', '12.345.678,9', 12345678.9],
    ['es', '-7,5', -7.5],
    ['es', '1,234.56', null],
    ['es', '1.5', null],
    ['es', 'NaN', null],
  ] as const)('%s: %j reads %j', (language, typed, read) => {
    expect(readLocaleNumber(typed, intlLocaleOf(language))).toBe(read);
  });

  it.each([
    ['fr', 1234.56, 2, `1${nb}234,56`],
    ['fr', 0, 2, '0,00'],
    ['fr', -1234.5, undefined, `-1${nb}234,5`],
    ['fr', -0.001, 2, '0,00'],
    ['fr', 0.1 + 0.2, undefined, '0,30000000000000004'],
    ['en', 1234.56, 2, '1,234.56'],
    ['en', 5000, 2, '5,000.00'],
    ['en', -12.5, undefined, '-12.5'],
    ['es', 12345.67, 2, '12.345,67'],
    ['es', 54.6, undefined, '54,6'],
    ['es', 510.06, 2, '510,06'],
  ] as const)('%s: %s with %s decimals shows %j', (language, value, decimals, shown) => {
    const text = formatNumberEntry(value, decimals, intlLocaleOf(language));
    expect(text).toBe(shown);
    // What the field shows, it reads back.
    expect(readLocaleNumber(text, intlLocaleOf(language))).toBe((decimals === undefined ? value : roundHalfUp(value, decimals)) + 0);
  });
});

describe('number field in the interface language', () => {
  it.each([
    // language, how, entry, decimals, written, shown after leaving
    ['fr', 'typed', '1234,5', 2, 1234.5, `1${nb}234,50`],
    ['fr', 'pasted', `1${nb}234,56`, 2, 1234.56, `1${nb}234,56`],
    ['fr', 'typed', '-1 234,567', 2, -1234.57, `-1${nb}234,57`],
    // Halves go up, toward positive infinity.
    ['fr', 'typed', '-2,5', 0, -2, '-2'],
    ['fr', 'typed', '3,14159', 0, 3, '3'],
    ['fr', 'typed', '', 2, undefined, ''],
    ['en', 'typed', '1,234.56', 2, 1234.56, '1,234.56'],
    ['en', 'pasted', '-1234.5', undefined, -1234.5, '-1,234.5'],
    ['en', 'typed', '2.5', 0, 3, '3'],
    ['es', 'typed', '1.234,5', 2, 1234.5, '1234,50'],
    ['es', 'pasted', '12345,678', 1, 12345.7, '12.345,7'],
    ['es', 'typed', '-0,5', undefined, -0.5, '-0,5'],
  ] as const)('%s: %s %j with %s decimals writes %j and shows %j', async (language, how, entry, decimals, written, shown) => {
    await inLanguage(language);
    const onChange = vi.fn();
    const view = mount(<NumberInput value={7} onChange={onChange} decimals={decimals} />);
    const input = view.querySelector('input')!;
    if (how === 'pasted') paste(input, entry);
    else type(input, entry);
    leave(input);
    expect(onChange.mock.calls).toEqual([[written]]);
    expect(input.value).toBe(shown);
    expect(view.querySelector('[data-tip]')).toBeNull();
  });

  it.each([
    ['fr', 5000, 2, `5${nb}000,00`],
    ['fr', 0, 2, '0,00'],
    ['en', 5000, 2, '5,000.00'],
    ['es', 510.06, 2, '510,06'],
    ['es', 54.6, undefined, '54,6'],
  ] as const)('%s: a stored %s with %s decimals shows %j, read-only as well', async (language, value, decimals, shown) => {
    await inLanguage(language);
    const view = mount(
      <>
        <NumberInput value={value} decimals={decimals} onChange={() => undefined} />
        <NumberInput value={value} decimals={decimals} readOnly />
      </>,
    );
    expect([...view.querySelectorAll('input')].map((i) => i.value)).toEqual([shown, shown]);
  });

  it.each([
    ['fr', '0.00', '0,00'],
    ['en', '0.00', '0.00'],
    ['es', '0.000', '0,000'],
    ['fr', 'HT', 'HT'],
  ] as const)('%s: the placeholder %j is shown %j', async (language, placeholder, shown) => {
    await inLanguage(language);
    const view = mount(<NumberInput value={undefined} placeholder={placeholder} onChange={() => undefined} />);
    expect(view.querySelector('input')!.placeholder).toBe(shown);
  });

  it.each([
    ['fr', '45a', 'Nombre invalide'],
    ['fr', '1e309', 'Nombre invalide'],
    ['fr', 'NaN', 'Nombre invalide'],
    ['fr', '1,234.56', 'Nombre invalide'],
    ['en', '1,5', 'Invalid number'],
    ['en', '12..5', 'Invalid number'],
    ['es', '1,234.56', 'Número no válido'],
  ] as const)('%s: an unreadable %j stays in the field, marked %j, and writes nothing', async (language, entry, message) => {
    await inLanguage(language);
    const onChange = vi.fn();
    const view = mount(<NumberInput value={12.5} onChange={onChange} decimals={2} />);
    const input = view.querySelector('input')!;
    type(input, entry);
    leave(input);
    expect(onChange).not.toHaveBeenCalled();
    expect(input.value).toBe(entry);
    expect(view.querySelector('[data-tip]')!.getAttribute('data-tip')).toBe(message);
    expect(input.getAttribute('aria-invalid')).toBe('true');
    // Corrected, it is read and the mark goes.
    type(input, language === 'en' ? '1.5' : '1,5');
    leave(input);
    expect(onChange.mock.calls).toEqual([[1.5]]);
    expect(view.querySelector('[data-tip]')).toBeNull();
  });

  it('an unreadable price keeps the stored price and every price computed from it', async () => {
    await inLanguage('fr');
    const store = getStoreByName('article')!;
    store.addItemsToCache([{ Id: 'a1', PurchaseUnitPrice: 40, SaleUnitPrice: 60, CostPrice: 44, UnitPriceIncludingTax20: 72 }]);
    const before = { ...store.getById('a1') };
    const view = mount(
      <FormProvider storeName="article" itemId="a1">
        <NumberInput field="PurchaseUnitPrice" decimals={2} />
      </FormProvider>,
    );
    const input = view.querySelector('input')!;
    expect(input.value).toBe('40,00');
    type(input, '45a');
    leave(input);
    expect(store.getById('a1')).toEqual(before);
    expect(input.value).toBe('45a');
    expect(view.querySelector('[data-field="PurchaseUnitPrice"]')!.classList.contains('field-error')).toBe(true);
  });
});
