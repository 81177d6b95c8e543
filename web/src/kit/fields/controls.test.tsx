// The field controls' readings and commit moments, unbound and bound, over the core.
import '../testing/withDom';
import { act, useState } from 'react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { ColorPicker } from '../colors/ColorPicker';
import { DatePicker } from '../dates/DatePicker';
import { FormProvider } from '../form/FormProvider';
import { DropdownList } from '../options/DropdownList';
import { PhoneInput } from '../phone/PhoneInput';
import { initKitTexts } from '../testing/initKitTexts';
import { CheckboxTriState } from './CheckboxTriState';
import { NumberInput } from './NumberInput';
import { TextInput } from './TextInput';
import { mountPerTest } from '../testing/mountPerTest';

useNodeCore(['client']);
beforeAll(() => initKitTexts());

const { mount } = mountPerTest();
function type(element: HTMLInputElement, text: string) {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(element, text);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
function leave(element: HTMLElement) {
  act(() => element.focus());
  act(() => element.blur());
}
function key(element: HTMLElement, k: string) {
  act(() => {
    element.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  });
}

describe('text field', () => {
  it('upper-cases and cuts a pasted text to maxLength', () => {
    const onChange = vi.fn();
    const view = mount(<TextInput value="" onChange={onChange} uppercase maxLength={10} />);
    const input = view.querySelector('input')!;
    type(input, 'abcdefghijkl');
    expect(input.value).toBe('ABCDEFGHIJ');
    leave(input);
    expect(onChange).toHaveBeenCalledWith('ABCDEFGHIJ');
  });

  it('calls the suggestion search once, after the typing settles, never with an empty text', async () => {
    vi.useFakeTimers();
    try {
      const onSearch = vi.fn();
      const view = mount(<TextInput value="" onChange={() => undefined} onSearch={onSearch} />);
      const input = view.querySelector('input')!;
      type(input, 'Ly');
      type(input, 'Lyo');
      await act(async () => vi.advanceTimersByTime(299));
      expect(onSearch).not.toHaveBeenCalled();
      await act(async () => vi.advanceTimersByTime(1));
      expect(onSearch.mock.calls).toEqual([['Lyo']]);
      type(input, '');
      await act(async () => vi.advanceTimersByTime(400));
      expect(onSearch).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('text field suggestions', () => {
  // "bare" is the input alone, as a table's edit bar shows it: its suggestions open all the same.
  it.each(['default', 'bare'] as const)('the arrows move through the suggestions from the input and Enter chooses the highlighted one (%s)', (variant) => {
    const onChange = vi.fn();
    const onSuggestionSelect = vi.fn();
    const view = mount(
      <TextInput variant={variant} value="" onChange={onChange} onSearch={() => undefined} suggestions={['Lyon', 'Lille']} onSuggestionSelect={onSuggestionSelect} />,
    );
    const input = view.querySelector('input')!;
    act(() => input.focus());
    type(input, 'L');
    expect([...document.querySelectorAll('[role=option]')].map((o) => o.textContent)).toEqual(['Lyon', 'Lille']);
    key(input, 'ArrowDown');
    key(input, 'ArrowDown');
    key(input, 'Enter');
    expect(onChange).toHaveBeenCalledWith('Lille');
    expect(onSuggestionSelect).toHaveBeenCalledWith('Lille');
    expect(document.querySelectorAll('[role=option]')).toHaveLength(0);
  });
});

describe('number field', () => {
  it.each([
    ['3.14159', 2, 3.14, '3,14'],
    ['50', undefined, 50, '50'],
    ['', undefined, undefined, ''],
    // An unreadable entry ("douze") writes nothing: numberEntry.test.tsx.
    ['1234,5', undefined, 1234.5, '1\u202f234,5'],
  ])('%j with %s decimals writes %j and shows %j', (typed, decimals, written, shown) => {
    const onChange = vi.fn();
    const view = mount(<NumberInput value={7} onChange={onChange} decimals={decimals} max={10} />);
    const input = view.querySelector('input')!;
    type(input, typed);
    leave(input);
    expect(onChange).toHaveBeenCalledWith(written);
    expect(input.value).toBe(shown);
  });

  it('leaving it unchanged writes nothing, even when the stored value has more decimals than shown', () => {
    const onChange = vi.fn();
    const view = mount(<NumberInput value={2.345} onChange={onChange} decimals={1} />);
    leave(view.querySelector('input')!);
    expect(onChange).not.toHaveBeenCalled();
  });
});

describe('date field', () => {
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

  it('a day that does not exist clears the stored date and says so; the entry stays', () => {
    const onDate = vi.fn();
    const view = mount(<DateProbe initial="2025-01-10" onDate={onDate} />);
    const input = view.querySelector('input')!;
    act(() => input.focus());
    for (const d of '310225') key(input, d);
    expect(input.value).toBe('31/02/25');
    act(() => input.blur());
    expect(onDate).toHaveBeenLastCalledWith('');
    expect(view.querySelector('[data-tip]')!.getAttribute('data-tip')).toBe('Date incomplète ou inexistante');
    expect(input.value).toBe('31/02/25');
  });

  it('Escape clears a stored date; a typed 4 gives 04 and moves to the month', () => {
    const onDate = vi.fn();
    const view = mount(<DateProbe initial="2025-01-10" onDate={onDate} />);
    const input = view.querySelector('input')!;
    act(() => input.focus());
    key(input, 'Escape');
    expect(onDate).toHaveBeenLastCalledWith('');
    key(input, '4');
    expect(input.value).toBe('04/mm/aa');
  });

  it('a double click with a maximum in the past stores the maximum', () => {
    const onDate = vi.fn();
    const view = mount(<DatePicker value="" onDateChange={onDate} maxDate="2020-05-01" />);
    act(() => view.querySelector('input')!.dispatchEvent(new MouseEvent('dblclick', { bubbles: true })));
    expect(onDate).toHaveBeenCalledWith('2020-05-01');
  });
});

describe('phone field', () => {
  it('emptying a stored number writes an empty text; changing the country reads the entry again', () => {
    getStoreByName('client')!.addItemsToCache([{ Id: 'c1', MobilePhone: '+33612345678' }]);
    const view = mount(
      <FormProvider storeName="client" itemId="c1">
        <PhoneInput field="MobilePhone" />
      </FormProvider>,
    );
    const input = view.querySelector<HTMLInputElement>('input[type=tel]')!;
    expect(input.value).toBe('06 12 34 56 78');
    type(input, '');
    leave(input);
    expect(getStoreByName('client')!.getById('c1')!.MobilePhone).toBe('');
  });
});

describe('colour field', () => {
  it.each([
    ['zz', 'Enter', [], '#123456'],
    ['#123456', 'Enter', ['#123456'], '#123456'],
    ['f80', 'Enter', ['#ff8800'], '#FF8800'],
    ['', 'Enter', [null], ''],
  ] as const)('%j then %s writes %j and shows %j', (typed, k, written, shown) => {
    const onColorChange = vi.fn();
    const view = mount(<ColorPicker value="#123456" onColorChange={onColorChange} />);
    const input = view.querySelector<HTMLInputElement>('input')!;
    type(input, typed);
    key(input, k);
    expect(onColorChange.mock.calls.map((c) => c[0])).toEqual(written);
    expect(input.value).toBe(shown);
  });

  it('leaving it unchanged writes nothing', () => {
    const onColorChange = vi.fn();
    const view = mount(<ColorPicker value="#123456" onColorChange={onColorChange} />);
    leave(view.querySelector('input')!);
    expect(onColorChange).not.toHaveBeenCalled();
  });
});

describe('three-state check box and option list', () => {
  it('three clicks from null come back to null', () => {
    const seen: (boolean | null)[] = [];
    function Probe() {
      const [v, setV] = useState<boolean | null>(null);
      return <CheckboxTriState value={v} onChange={(n) => { seen.push(n); setV(n); }} />;
    }
    const view = mount(<Probe />);
    const box = view.querySelector('button')!;
    for (let i = 0; i < 3; i++) act(() => box.click());
    expect(seen).toEqual([true, false, null]);
  });

  it('a selected value 5 marks the option of value "5"', () => {
    const view = mount(<DropdownList options={[{ value: '4', label: 'Quatre' }, { value: '5', label: 'Cinq' }]} selectedValue={5} onSelect={() => undefined} />);
    const selected = [...view.querySelectorAll('[role=option]')].filter((o) => o.getAttribute('aria-selected') === 'true');
    expect(selected.map((o) => o.textContent)).toEqual(['Cinq']);
  });
});

describe('popups of the controls', () => {
  // A field 10 px above the window's bottom edge: no room below, plenty above.
  it.each([
    ['colour', () => <ColorPicker value="#123456" onColorChange={() => undefined} />],
    ['calendar', () => <DatePicker value="2026-01-05" onChange={() => undefined} />],
  ])('the %s popup of a field at the bottom of the window opens upwards, held by its bottom edge', (_name, render) => {
    const height = window.innerHeight;
    const rect = vi
      .spyOn(HTMLElement.prototype, 'getBoundingClientRect')
      .mockReturnValue({ top: height - 40, bottom: height - 10, left: 20, right: 220, width: 200, height: 30, x: 20, y: height - 40, toJSON: () => ({}) });
    try {
      const view = mount(render());
      act(() => view.querySelector<HTMLButtonElement>('button')!.click());
      const popup = [...document.body.querySelectorAll<HTMLElement>('div')].find((d) => d.style.position === 'fixed')!;
      expect(popup.style.bottom).toBe('44px');
      expect(popup.style.top).toBe('');
      expect(popup.style.left).toBe('20px');
    } finally {
      rect.mockRestore();
    }
  });
});
