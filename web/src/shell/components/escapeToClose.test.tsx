// Escape closes the date field's calendar and the user menu, as it closes dialogs: the popup
// alone (not the dialog it was opened in, not the date under it), the last opened first.
import '../../kit/testing/withDom';
import { act, useRef, useState } from 'react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { UserMenu } from './UserMenu';
import { ColorPicker } from '../../kit/colors/ColorPicker';
import { DatePicker } from '../../kit/dates/DatePicker';
import { MailInput } from '../../kit/fields/MailInput';
import { useModalFocus } from '../../kit/dialogs/useModalFocus';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { useEscapeToClose } from '../../kit/popup/useEscapeToClose';

const { mount } = mountForTest();
beforeAll(() => initKitTexts());

const escape = (target: EventTarget = document.activeElement ?? document.body) => {
  const event = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
  act(() => void target.dispatchEvent(event));
  return event;
};
const calendar = () => document.querySelector('.vorlane-datepicker');

function DialogWithDate({ onCancel, onDate }: { onCancel: () => void; onDate: (d: string) => void }) {
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onCancel);
  return (
    <div ref={panel} role="dialog" aria-modal="true">
      <DatePicker value="2026-01-05" onDateChange={onDate} />
    </div>
  );
}

describe('Escape on the date field', () => {
  it.each([
    { where: 'from the field', focus: () => document.querySelector<HTMLInputElement>('[role=dialog] input')! },
    { where: 'from the calendar', focus: () => calendar()!.querySelector<HTMLElement>('select')! },
  ])('$where closes the calendar only: the dialog stays open, the date is kept, the focus is in the field', ({ focus }) => {
    const onCancel = vi.fn();
    const onDate = vi.fn();
    const view = mount(<DialogWithDate onCancel={onCancel} onDate={onDate} />);
    const input = view.querySelector('input')!;
    act(() => input.focus());
    act(() => view.querySelector<HTMLButtonElement>('button[aria-label="Ouvrir le calendrier"]')!.click());
    expect(calendar()).not.toBeNull();
    act(() => focus().focus());
    const event = escape();
    expect(calendar()).toBeNull();
    expect(event.defaultPrevented).toBe(true);
    expect(onCancel).not.toHaveBeenCalled();
    expect(onDate).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(input);
    // With the calendar closed, Escape goes on to the dialog.
    act(() => input.blur());
    escape(document.body);
    expect(onCancel).toHaveBeenCalledTimes(1);
  });
});

describe('Escape on the other popups of the fields', () => {
  const floating = () => [...document.body.querySelectorAll<HTMLElement>('div')].filter((d) => d.style.position === 'fixed');
  it.each([
    { popup: "the mail field's actions", node: <MailInput value="a@b.fr" onChange={() => undefined} actionButton />, opener: 'button' },
    { popup: "the colour field's square", node: <ColorPicker value="#123456" onColorChange={() => undefined} />, opener: 'button' },
  ])('closes $popup, the focus anywhere', ({ node, opener }) => {
    const view = mount(node);
    act(() => view.querySelector<HTMLElement>(opener)!.click());
    expect(floating()).toHaveLength(1);
    escape(document.body);
    expect(floating()).toHaveLength(0);
  });
});

describe('the popups open together', () => {
  function Popup({ name, onClosed }: { name: string; onClosed: (name: string) => void }) {
    const [open, setOpen] = useState(true);
    useEscapeToClose(open, () => {
      setOpen(false);
      onClosed(name);
    });
    return open ? <p data-popup={name} /> : null;
  }
  it('close one at a time, the last opened first; then Escape is left to the page', () => {
    const closed: string[] = [];
    const view = mount(
      <>
        <Popup name="first" onClosed={(n) => closed.push(n)} />
        <Popup name="second" onClosed={(n) => closed.push(n)} />
      </>,
    );
    escape(document.body);
    expect(closed).toEqual(['second']);
    escape(document.body);
    expect(closed).toEqual(['second', 'first']);
    expect(view.querySelectorAll('[data-popup]')).toHaveLength(0);
    expect(escape(document.body).defaultPrevented).toBe(false);
  });
});

describe('Escape on the user menu', () => {
  it.each([
    { where: 'the menu', panel: null },
    { where: 'the language panel beside it', panel: 'menu-language' },
  ])('closes $where and gives the focus back to the user button', ({ panel }) => {
    const view = mount(<UserMenu />);
    const button = view.querySelector<HTMLButtonElement>('[data-testid="user-menu"]')!;
    const menu = () => view.querySelector<HTMLElement>('[data-testid="user-menu-panel"]')!.parentElement!;
    // Clicked, the button has the focus (as in Chromium and WebKitGTK).
    act(() => button.focus());
    act(() => button.click());
    expect(menu().className).not.toContain('hidden');
    if (panel) {
      const item = view.querySelector<HTMLElement>(`[data-testid="${panel}"]`)!;
      act(() => item.click());
      act(() => item.focus());
    }
    escape();
    expect(menu().className).toContain('hidden');
    expect(document.activeElement).toBe(button);
  });
});
