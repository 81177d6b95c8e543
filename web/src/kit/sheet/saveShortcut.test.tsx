// Ctrl+S saves the sheet from whatever kit field holds the focus: fields that keep their keys
// to themselves (a phone's country list, a text's suggestions, a filter's bounds) still let
// the save shortcut through, and the number typed into a phone field is the one saved.
import '../testing/withDom';
import { act, type ReactNode } from 'react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { ColorPicker } from '../colors/ColorPicker';
import { DatePicker } from '../dates/DatePicker';
import { RangeFilterInput } from '../dates/RangeFilterInput';
import { EntitySheet } from '../entitySheet/EntitySheet';
import { useSheet } from '../entitySheet/useSheet';
import { Checkbox } from '../fields/Checkbox';
import { CheckboxTriState } from '../fields/CheckboxTriState';
import { MailInput } from '../fields/MailInput';
import { NumberFilterInput } from '../fields/NumberFilterInput';
import { NumberInput } from '../fields/NumberInput';
import { TextArea } from '../fields/TextArea';
import { TextInput } from '../fields/TextInput';
import { PhoneInput } from '../phone/PhoneInput';
import { RichTextEditor } from '../richText/RichTextEditor';
import { SmartCombobox } from '../search/SmartCombobox';
import { mountForTest } from '../search/testing/mountForTest';
import { settle } from '../search/testing/settle';
import { initKitTexts } from '../testing/initKitTexts';
import { BaseSheet } from './BaseSheet';

const ctx = useNodeCore(['salesperson']);
const { mount } = mountForTest();
beforeAll(() => initKitTexts());

const none = () => undefined;
const OPTIONS = [
  { value: 'a', label: 'Alpha' },
  { value: 'b', label: 'Bêta' },
];
const click = (element: Element | null) => act(() => (element as HTMLElement).click());
const inPopup = (selector: string) => () => document.body.querySelector<HTMLElement>(`[style*="position: fixed"] ${selector}`);

interface Case {
  field: string;
  node: ReactNode;
  /** The element that has the focus when Ctrl+S is pressed, found once the field is mounted. */
  focus: (view: HTMLElement) => HTMLElement | null;
  /** What the user did before (a list or a calendar opened). */
  before?: (view: HTMLElement) => void;
}

const CASES: Case[] = [
  { field: 'text', node: <TextInput value="x" onChange={none} />, focus: (v) => v.querySelector('input') },
  {
    field: 'text with suggestions, its list open',
    node: <TextInput value="" onChange={none} onSearch={none} suggestions={['Lyon', 'Lille']} />,
    before: (v) => {
      const input = v.querySelector('input')!;
      act(() => input.focus());
      act(() => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'L');
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
    },
    focus: (v) => v.querySelector('input'),
  },
  { field: 'clock time', node: <TextInput type="time" value="08:00" onChange={none} />, focus: (v) => v.querySelector('input') },
  { field: 'number', node: <NumberInput value={3} onChange={none} />, focus: (v) => v.querySelector('input') },
  { field: 'text area', node: <TextArea value="x" onChange={none} />, focus: (v) => v.querySelector('textarea') },
  { field: 'mail', node: <MailInput value="a@b.fr" onChange={none} actionButton />, focus: (v) => v.querySelector('input') },
  { field: "mail's actions button", node: <MailInput value="a@b.fr" onChange={none} actionButton />, focus: (v) => v.querySelector('button') },
  { field: 'check box', node: <Checkbox checked onChange={none} label="Actif" />, focus: (v) => v.querySelector('input') },
  { field: 'three-state check box', node: <CheckboxTriState value={null} onChange={none} />, focus: (v) => v.querySelector('button') },
  { field: 'phone', node: <PhoneInput value="+33612345678" onChange={none} actionButton />, focus: (v) => v.querySelector('input[type=tel]') },
  {
    field: "phone's call button",
    node: <PhoneInput value="+33612345678" onChange={none} actionButton />,
    focus: (v) => v.querySelector('button[aria-label^="Appeler"]'),
  },
  {
    field: "phone's country button",
    node: <PhoneInput value="+33612345678" onChange={none} actionButton />,
    focus: (v) => v.querySelector('button[data-phone-country]'),
  },
  {
    field: "phone's country list, searched",
    node: <PhoneInput value="+33612345678" onChange={none} />,
    before: (v) => click(v.querySelector('button[data-phone-country]')),
    focus: inPopup('input'),
  },
  { field: 'date', node: <DatePicker value="2026-01-05" onDateChange={none} />, focus: (v) => v.querySelector('input') },
  { field: 'date and time', node: <DatePicker value="2026-01-05" onDateChange={none} withTime timeValue="08:00" />, focus: (v) => v.querySelectorAll('input')[1]! },
  {
    field: "date's calendar, open",
    node: <DatePicker value="2026-01-05" onDateChange={none} />,
    before: (v) => click(v.querySelector('button')),
    focus: inPopup('[data-day="2026-01-12"]'),
  },
  { field: 'colour', node: <ColorPicker value="#123456" onColorChange={none} />, focus: (v) => v.querySelector('input') },
  {
    field: "colour's square, open",
    node: <ColorPicker value="#123456" onColorChange={none} />,
    before: (v) => click(v.querySelector('button')),
    focus: inPopup('button') ,
  },
  { field: 'option list', node: <SmartCombobox options={OPTIONS} value="a" onChange={none} />, focus: (v) => v.querySelector('button') },
  {
    field: 'option list, open',
    node: <SmartCombobox options={OPTIONS} value="a" onChange={none} />,
    before: (v) => click(v.querySelector('button')),
    focus: () => document.querySelector<HTMLElement>('[data-dropdown-list] input') ?? document.activeElement as HTMLElement,
  },
  { field: 'free text with proposals', node: <SmartCombobox options={OPTIONS} value="Alpha" onChange={none} freeText />, focus: (v) => v.querySelector('input') },
  { field: 'formatted text', node: <RichTextEditor value="<p>x</p>" onChange={none} />, focus: (v) => v.querySelector('[contenteditable="true"]') },
  { field: 'number filter', node: <NumberFilterInput value={2} onChange={none} />, focus: (v) => v.querySelector('input') },
  { field: 'date range filter', node: <RangeFilterInput minValue="2026-01-01" onChange={none} />, focus: (v) => v.querySelector('input') },
];

function ctrlS(target: HTMLElement): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key: 's', code: 'KeyS', ctrlKey: true, bubbles: true, cancelable: true });
  act(() => void target.dispatchEvent(event));
  return event;
}

describe('Ctrl+S from a kit field', () => {
  it.each(CASES)('saves the sheet from the $field', async ({ node, focus, before }) => {
    const onSave = vi.fn();
    const view = mount(<BaseSheet onSave={onSave}>{node}</BaseSheet>);
    await settle();
    before?.(view);
    await settle();
    const target = focus(view);
    expect(target, 'the focused element').toBeTruthy();
    act(() => target!.focus());
    const event = ctrlS(target!);
    expect(onSave).toHaveBeenCalledTimes(1);
    // The web view's own "save the page" never opens over the sheet.
    expect(event.defaultPrevented).toBe(true);
  });

  it('the number typed into a phone field, not yet left, is the one the sheet saves', async () => {
    const S1 = '0190a000-0000-7000-8000-0000000000c1';
    getStoreByName('salesperson')!.addItemToCache({ Id: S1, Name: 'Julie Marchand', MobilePhone: '+33612345678' });
    ctx.server.on((r) => (r.method === 'PATCH' ? { status: 200, body: { SyncedModels: r.body, SkippedModels: [], IsSuccess: true } } : undefined));
    function SalespersonSheet() {
      const sheet = useSheet({ endpoint: 'salesperson', id: S1, relations: [] });
      return (
        <EntitySheet endpoint="salesperson" entityId={S1} entityType="Commercial" title="Julie Marchand" save={sheet.save} isSaving={sheet.isSaving}>
          <PhoneInput field="MobilePhone" actionButton />
        </EntitySheet>
      );
    }
    const view = mount(<SalespersonSheet />);
    await settle();
    const input = view.querySelector<HTMLInputElement>('input[type=tel]')!;
    act(() => input.focus());
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, '07 11 22 33 44');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    ctrlS(input);
    await settle();
    const patches = ctx.server.requests.filter((r) => r.method === 'PATCH');
    expect(patches.map((p) => p.body)).toEqual([[{ Id: S1, MobilePhone: '+33711223344' }]]);
    expect(document.activeElement).toBe(input);
  });
});
