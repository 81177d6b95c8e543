// The date field typed and pasted as dates are written, in each interface language.
import '../testing/withDom';
import i18next from 'i18next';
import { act, useState } from 'react';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { initKitTexts } from '../testing/initKitTexts';
import { DatePicker } from './DatePicker';
import { mountPerTest } from '../testing/mountPerTest';

useNodeCore([]);
beforeAll(() => initKitTexts());
afterAll(() => i18next.changeLanguage('fr'));

const { mount } = mountPerTest();
function key(element: HTMLElement, k: string) {
  act(() => {
    element.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  });
}
function paste(element: HTMLElement, text: string) {
  const event = new Event('paste', { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'clipboardData', { value: { getData: () => text } });
  act(() => element.dispatchEvent(event));
}
const inLanguage = (language: string) => act(async () => void (await i18next.changeLanguage(language)));

function DateProbe({ initial, onDate }: { initial: string; onDate: (d: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <DatePicker
      value={value}
      onDateChange={(d) => {
        setValue(d);
        onDate(d);
      }}
    />
  );
}

const ENTRIES = ['15/06/2026', '15/6/2026', '15/06/26', '15-06-2026', '150626', '15.06.2026', '15 6 26'];
const LANGUAGES = [
  ['fr', 'jj/mm/aa'],
  ['en', 'dd/mm/yy'],
  ['es', 'dd/mm/aa'],
] as const;
const cases = LANGUAGES.flatMap(([language, placeholder]) => ENTRIES.map((entry) => [language, placeholder, entry] as const));

describe('date field entries as dates are written', () => {
  it.each(cases)('%s (%s): typing %j stores 15 June 2026, once, and shows 15/06/26', async (language, _placeholder, entry) => {
    await inLanguage(language);
    const onDate = vi.fn();
    const view = mount(<DateProbe initial="2025-01-10" onDate={onDate} />);
    const input = view.querySelector('input')!;
    act(() => input.focus());
    for (const k of entry) key(input, k);
    act(() => input.blur());
    expect(onDate.mock.calls).toEqual([['2026-06-15']]);
    expect(input.value).toBe('15/06/26');
    expect(view.querySelector('[data-tip]')).toBeNull();
  });

  it.each([...cases, ['fr', 'jj/mm/aa', '2026-06-15'] as const, ['en', 'dd/mm/yy', ' 15/06/2026 '] as const])(
    '%s (%s): pasting %j stores 15 June 2026',
    async (language, _placeholder, entry) => {
      await inLanguage(language);
      const onDate = vi.fn();
      const view = mount(<DateProbe initial="" onDate={onDate} />);
      const input = view.querySelector('input')!;
      act(() => input.focus());
      paste(input, entry);
      act(() => input.blur());
      expect(onDate.mock.calls).toEqual([['2026-06-15']]);
      expect(input.value).toBe('15/06/26');
    },
  );

  it.each(LANGUAGES)('%s: a day typed and a separator show the month to come as %s says', async (language, placeholder) => {
    await inLanguage(language);
    const view = mount(<DateProbe initial="" onDate={() => undefined} />);
    const input = view.querySelector('input')!;
    act(() => input.focus());
    for (const k of '1/') key(input, k);
    const [, month, year] = placeholder.split('/');
    expect(input.value).toBe(`01/${month}/${year}`);
  });

  it.each([
    // A year of another century, a day that does not exist, a date without its year.
    ['15/06/1999', 'pasted'],
    ['31/02/2026', 'typed'],
    ['15/06', 'pasted'],
  ] as const)('%j %s is refused: the stored date is cleared and the field says why', async (entry, how) => {
    await inLanguage('fr');
    const onDate = vi.fn();
    const view = mount(<DateProbe initial="2025-01-10" onDate={onDate} />);
    const input = view.querySelector('input')!;
    act(() => input.focus());
    if (how === 'pasted') paste(input, entry);
    else for (const k of entry) key(input, k);
    act(() => input.blur());
    expect(onDate).toHaveBeenLastCalledWith('');
    expect(view.querySelector('[data-tip]')!.getAttribute('data-tip')).toBe('Date incomplète ou inexistante');
  });

  it('a click anywhere on an empty field starts at the day', async () => {
    await inLanguage('fr');
    const onDate = vi.fn();
    const view = mount(<DateProbe initial="" onDate={onDate} />);
    const input = view.querySelector('input')!;
    act(() => input.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    act(() => input.focus());
    // The caret past the placeholder's end, where the year is.
    input.setSelectionRange(8, 8);
    act(() => input.dispatchEvent(new MouseEvent('click', { bubbles: true })));
    for (const k of '15/06/2026') key(input, k);
    act(() => input.blur());
    expect(onDate.mock.calls).toEqual([['2026-06-15']]);
  });

  it('a year typed "20" alone is 2020 once the field is left', async () => {
    await inLanguage('fr');
    const onDate = vi.fn();
    const view = mount(<DateProbe initial="" onDate={onDate} />);
    const input = view.querySelector('input')!;
    act(() => input.focus());
    for (const k of '150620') key(input, k);
    expect(onDate).not.toHaveBeenCalled();
    act(() => input.blur());
    expect(onDate.mock.calls).toEqual([['2020-06-15']]);
  });
});
