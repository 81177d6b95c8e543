// A row at rest is its label and value as text, reachable and named; focusing, clicking or
// typing on it makes its control with the focus in it; Escape writes the entry and leaves
// the focus on the row at rest.
import '../../../kit/testing/withDom';
import { act, useState } from 'react';
import { beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { TextInput } from '../../../kit/fields/TextInput';
import { documentRoot } from '../../../kit/testing/documentRoot';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { EditOnFocus } from './EditOnFocus';

useNodeCore([]);
beforeAll(() => initKitTexts());

const tree = documentRoot();

const written: unknown[] = [];
function TextRow({ initial, readOnly = false }: { initial: string; readOnly?: boolean }) {
  const [value, setValue] = useState(initial);
  return (
    <EditOnFocus plain={{ kind: 'input', label: 'Dossier racine', text: value, readOnly, isModified: false }}>
      <TextInput
        label="Dossier racine"
        value={value}
        readOnly={readOnly}
        onChange={(v) => {
          written.push(v);
          setValue(v ?? '');
        }}
      />
    </EditOnFocus>
  );
}
function BoxRow({ readOnly = false }: { readOnly?: boolean }) {
  const [checked, setChecked] = useState(false);
  return (
    <EditOnFocus plain={{ kind: 'checkbox', label: 'Gestion du stock', text: String(checked), readOnly, isModified: false }}>
      <Checkbox label="Gestion du stock" checked={checked} readOnly={readOnly} onChange={(v) => (written.push(v), setChecked(v))} />
    </EditOnFocus>
  );
}
function mount(node: React.ReactNode): HTMLElement {
  written.length = 0;
  return tree.render(node);
}
const key = (element: Element, k: string) =>
  act(() => {
    element.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  });
const click = (element: Element) =>
  act(() => {
    element.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    (element as HTMLElement).focus();
    element.dispatchEvent(new MouseEvent('click', { bubbles: true }));
  });
function type(element: HTMLInputElement, text: string) {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(element, text);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('a row drawn as text until edited', () => {
  it('is a named text box showing its value, with no control until entered', () => {
    const view = mount(<TextRow initial="C:\Vorlane" />);
    expect(view.querySelector('input')).toBeNull();
    const plain = view.querySelector('[role=textbox]')!;
    expect(plain.getAttribute('aria-label')).toBe('Dossier racine');
    expect(plain.getAttribute('tabindex')).toBe('0');
    expect(plain.textContent).toBe('C:\\Vorlane');
  });

  it.each([
    ['a tab into it', 'focus', [0, 10]],
    ['a click', 'click', [10, 10]],
    ['Enter on it', 'Enter', [0, 10]],
  ] as const)('%s makes the control, focused, with its text selected or the caret at the end', (_, how, selection) => {
    const view = mount(<TextRow initial="C:\Vorlane" />);
    const plain = view.querySelector<HTMLElement>('[role=textbox]')!;
    if (how === 'focus') act(() => plain.focus());
    else if (how === 'click') click(plain);
    else key(plain, how);
    const input = view.querySelector('input')!;
    expect(document.activeElement).toBe(input);
    expect(input.value).toBe('C:\\Vorlane');
    expect([input.selectionStart, input.selectionEnd]).toEqual(selection);
    expect(view.querySelector('[data-plain]')).toBeNull();
  });

  it('Escape writes the entry and keeps the focus on the row at rest, where Enter edits again', () => {
    const view = mount(<TextRow initial="C:\Vorlane" />);
    act(() => view.querySelector<HTMLElement>('[role=textbox]')!.focus());
    const input = view.querySelector('input')!;
    type(input, 'D:\\Données');
    key(input, 'Escape');
    expect(written).toEqual(['D:\\Données']);
    expect(view.querySelector('input')).toBeNull();
    const plain = view.querySelector<HTMLElement>('[role=textbox]')!;
    expect(plain.textContent).toBe('D:\\Données');
    expect(document.activeElement).toBe(plain);
    key(plain, 'Enter');
    expect(document.activeElement).toBe(view.querySelector('input'));
  });

  it('another row drawn in its place is at rest, with its own text, no control or entry of the former', () => {
    const row = (id: string, text: string) => (
      <EditOnFocus id={id} plain={{ kind: 'input', label: id, text, readOnly: false, isModified: false }}>
        <TextInput label={id} value={text} onChange={(v) => written.push([id, v])} />
      </EditOnFocus>
    );
    const view = mount(row('rootFolder', 'C:\\Vorlane'));
    click(view.querySelector('[role=textbox]')!);
    expect(view.querySelector('input')).not.toBeNull();
    // Pressed but not clicked: no click arrives for it before the list shows another row.
    act(() => view.querySelector('input')!.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    tree.render(row('backupFolder', 'D:\\Sauvegardes'));
    expect(view.querySelector('input')).toBeNull();
    const plain = view.querySelector<HTMLElement>('[role=textbox]')!;
    expect([plain.getAttribute('aria-label'), plain.textContent]).toEqual(['backupFolder', 'D:\\Sauvegardes']);
    expect(document.activeElement).not.toBe(plain);
    // The former row drawn there again is at rest too; entering it works as before.
    tree.render(row('rootFolder', 'C:\\Vorlane'));
    expect(view.querySelector('input')).toBeNull();
    act(() => view.querySelector<HTMLElement>('[role=textbox]')!.focus());
    expect(document.activeElement).toBe(view.querySelector('input'));
    expect(written).toEqual([]);
  });

  it('a click on a box ticks it through its control; a read-only one stays as it is', () => {
    const view = mount(<BoxRow />);
    const plain = view.querySelector('[role=checkbox]')!;
    expect(plain.getAttribute('aria-checked')).toBe('false');
    click(plain);
    expect(written).toEqual([true]);
    const box = view.querySelector<HTMLInputElement>('input[type=checkbox]')!;
    expect(box.checked).toBe(true);
    expect(document.activeElement).toBe(box);

    tree.unmount();
    const locked = mount(<BoxRow readOnly />);
    click(locked.querySelector('[role=checkbox]')!);
    expect(written).toEqual([]);
    expect(locked.querySelector<HTMLInputElement>('input[type=checkbox]')!.checked).toBe(false);
  });
});
