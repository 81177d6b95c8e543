// The form binding over the core's stores: what a bound field shows, when it writes, and
// which controls an edit re-renders.
import '../testing/withDom';
import { act, Profiler, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../fields/TextInput';
import { initKitTexts } from '../testing/initKitTexts';
import { AccessLevel } from './AccessLevel';
import { FLUSH_PENDING_EDITS_EVENT } from './FLUSH_PENDING_EDITS_EVENT';
import { flushPendingEdits } from './flushPendingEdits';
import { FormProvider } from './FormProvider';
import { installStoreMessageBoxes } from '../dialogs/installStoreMessageBoxes';
import { SheetContextProvider } from './SheetContextProvider';
import { useFlushPendingEdits } from './useFlushPendingEdits';

useNodeCore(['client', 'legalEntity']);
beforeAll(() => initKitTexts());

let root: Root | undefined;
let host: HTMLElement | undefined;
afterEach(() => {
  act(() => root?.unmount());
  host?.remove();
  root = undefined;
});

function mount(node: ReactNode): HTMLElement {
  host = document.createElement('div');
  document.body.appendChild(host);
  root = createRoot(host);
  act(() => root!.render(node));
  return host;
}

const clients = () => getStoreByName('client')!;
function seed(records: Record<string, unknown>[], endpoint = 'client') {
  getStoreByName(endpoint)!.addItemsToCache(records);
}
function input(container: HTMLElement, field: string): HTMLInputElement {
  return container.querySelector<HTMLInputElement>(`[data-field="${field}"] input`)!;
}
function type(element: HTMLInputElement, text: string) {
  act(() => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    setter.call(element, text);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
function blur(element: HTMLElement) {
  act(() => element.focus());
  act(() => element.blur());
}

describe('bound fields', () => {
  it('a typed text reaches the store only on loss of focus, and an emptied field writes null', () => {
    seed([{ Id: 'c1', Reference: 'CL-1', Account: 'A' }]);
    const view = mount(
      <FormProvider storeName="client" itemId="c1">
        <TextInput field="Reference" />
      </FormProvider>,
    );
    const field = input(view, 'Reference');
    expect(field.value).toBe('CL-1');
    type(field, 'CL-2');
    expect(clients().getById('c1')!.Reference).toBe('CL-1');
    expect(clients().isItemModified('c1')).toBe(false);
    expect(view.querySelector('.field-modified')).toBeNull();
    blur(field);
    expect(clients().getById('c1')!.Reference).toBe('CL-2');
    expect(view.querySelector('[data-field="Reference"]')!.className).toContain('field-modified');
    type(field, '');
    blur(field);
    expect(clients().getById('c1')!.Reference).toBeNull();
  });

  it('a value equal to the stored one leaves the record unmodified; a created record shows no mark before its first edit', () => {
    seed([{ Id: 'c1', Reference: 'CL-1' }]);
    const id = clients().createItemLocally({ Reference: 'NEW' });
    const view = mount(
      <>
        <FormProvider storeName="client" itemId="c1">
          <TextInput field="Reference" />
        </FormProvider>
        <div data-new="">
          <FormProvider storeName="client" itemId={id}>
            <TextInput field="Reference" />
            <TextInput field="Account" />
          </FormProvider>
        </div>
      </>,
    );
    type(input(view, 'Reference'), 'CL-1');
    blur(input(view, 'Reference'));
    expect(clients().isItemModified('c1')).toBe(false);
    const created = view.querySelector<HTMLElement>('[data-new]')!;
    expect(created.querySelector('.field-modified')).toBeNull();
    type(input(created, 'Account'), 'X');
    blur(input(created, 'Account'));
    expect(created.querySelector('[data-field="Account"]')!.className).toContain('field-modified');
    expect(created.querySelector('[data-field="Reference"]')!.className).not.toContain('field-modified');
  });

  it.each([
    ['a field lock in an editable sheet', AccessLevel.Modify, 'Balance', 'Calculé automatiquement'],
    ['a field lock in a sheet locked for update keeps its own reason', AccessLevel.ReadOnly, 'Balance', 'Calculé automatiquement'],
    ['a free field of a sheet locked for update takes the sheet reason', AccessLevel.ReadOnly, 'Account', 'Fiche marquée pour suppression : enregistrez pour supprimer, ou annulez'],
  ] as const)('%s', (_name, level, field, reason) => {
    seed([{ Id: 'c1', Balance: 3, Account: 'A' }]);
    const view = mount(
      <SheetContextProvider endpoint="client" entityId="c1" access={{ level, reasonKey: 'locks.common.suppressionEnAttente' }}>
        <FormProvider storeName="client" itemId="c1" isReadOnly={false}>
          <TextInput field={field} />
        </FormProvider>
      </SheetContextProvider>,
    );
    expect(input(view, field).readOnly).toBe(true);
    expect(view.querySelector(`[data-field="${field}"]`)!.getAttribute('title')).toBe(reason);
  });

  it('outside its own sheet a lock that needs the sheet answers "Ouvrez la fiche pour modifier ce champ"; access None renders nothing', () => {
    seed([{ Id: 'le1', ReducedVatDate: null }], 'legalEntity');
    seed([{ Id: 'c1', Account: 'A' }]);
    const view = mount(
      <>
        <FormProvider storeName="legalEntity" itemId="le1">
          <TextInput field="ReducedVatDate" />
        </FormProvider>
        <SheetContextProvider endpoint="client" entityId="c1" access={{ level: AccessLevel.None }}>
          <FormProvider storeName="client" itemId="c1">
            <TextInput field="Account" label="Compte" />
          </FormProvider>
        </SheetContextProvider>
      </>,
    );
    expect(view.querySelector('[data-field="ReducedVatDate"]')!.getAttribute('title')).toBe('Ouvrez la fiche pour modifier ce champ');
    expect(view.querySelector('[data-field="Account"]')).toBeNull();
    expect(view.textContent).not.toContain('Compte');
  });

  it('a store that does not exist warns and renders nothing', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const view = mount(
      <FormProvider storeName="nowhere" itemId="x">
        <span>contenu</span>
      </FormProvider>,
    );
    expect(view.textContent).toBe('');
    expect(warn).toHaveBeenCalledWith('FormProvider: Store "nowhere" not found');
  });
});

describe('flushing the edit in progress', () => {
  it('commits the focused field, keeps its focus and tells the listeners of that tab only', () => {
    seed([{ Id: 'c1', Reference: 'CL-1' }]);
    const heard: string[] = [];
    function Listener({ tab }: { tab: string }) {
      useFlushPendingEdits(tab, () => heard.push(tab));
      return null;
    }
    const view = mount(
      <FormProvider storeName="client" itemId="c1">
        <Listener tab="t1" />
        <Listener tab="t2" />
        <TextInput field="Reference" />
      </FormProvider>,
    );
    const field = input(view, 'Reference');
    act(() => field.focus());
    type(field, 'CL-9');
    const events: unknown[] = [];
    document.addEventListener(FLUSH_PENDING_EDITS_EVENT, (e) => events.push((e as CustomEvent).detail), { once: true });
    act(() => flushPendingEdits('t1'));
    expect(clients().getById('c1')!.Reference).toBe('CL-9');
    expect(document.activeElement).toBe(field);
    expect(events).toEqual([{ tabId: 't1' }]);
    expect(heard).toEqual(['t1']);
  });
});

describe('render counts', () => {
  it('committing one field of a 50-field sheet re-renders only the control that reads it', () => {
    const fields = Array.from({ length: 50 }, (_, i) => `Field${i}`);
    seed([Object.fromEntries([['Id', 'c1'], ...fields.map((f, i) => [f, `v${i}`])])]);
    const renders = new Map<string, number>();
    const count = (id: string) => renders.set(id, (renders.get(id) ?? 0) + 1);
    mount(
      <SheetContextProvider endpoint="client" entityId="c1">
        <FormProvider storeName="client" itemId="c1">
          {fields.map((f) => (
            <Profiler key={f} id={f} onRender={(id) => count(id)}>
              <TextInput field={f} />
            </Profiler>
          ))}
        </FormProvider>
      </SheetContextProvider>,
    );
    renders.clear();
    act(() => clients().updateItemLocally('c1', { Field7: 'changed' }));
    expect([...renders.keys()]).toEqual(['Field7']);
    renders.clear();
    // An edit that changes nothing re-renders nothing.
    act(() => clients().updateItemLocally('c1', { Field7: 'changed' }));
    expect(renders.size).toBe(0);
  });
});

describe('required fields', () => {
  it('marks a field the validators require while it is missing, before any save, and names its record', () => {
    const id = getStoreByName('legalEntity')!.createItemLocally({});
    const view = mount(
      <FormProvider storeName="legalEntity" itemId={id}>
        <TextInput field="Name" />
        <TextInput field="Siret" />
      </FormProvider>,
    );
    const frame = (field: string) => view.querySelector<HTMLElement>(`[data-field="${field}"]`)!;
    expect(frame('Name').hasAttribute('data-required')).toBe(true);
    expect(frame('Name').querySelector('label')!.textContent).toMatch(/ \*$/);
    expect(input(view, 'Name').getAttribute('aria-required')).toBe('true');
    expect(frame('Siret').hasAttribute('data-required')).toBe(false);
    expect(input(view, 'Siret').hasAttribute('aria-required')).toBe(false);
    expect(frame('Name').dataset.record).toBe(`legalEntity:${id}`);
    type(input(view, 'Name'), 'Chauffage Durand');
    blur(input(view, 'Name'));
    expect(frame('Name').hasAttribute('data-required')).toBe(false);
  });

  it('puts the focus on the first field a refused save names once its message is closed', async () => {
    installStoreMessageBoxes();
    const id = getStoreByName('legalEntity')!.createItemLocally({});
    const view = mount(
      <FormProvider storeName="legalEntity" itemId={id}>
        <TextInput field="Siret" />
        <TextInput field="Name" />
      </FormProvider>,
    );
    await act(async () => {
      expect((await getStoreByName('legalEntity')!.save(id)).status).toBe('invalid');
    });
    const ok = [...document.querySelectorAll<HTMLButtonElement>('[role=dialog] button')].find((b) => b.textContent === 'OK')!;
    expect(document.activeElement).not.toBe(input(view, 'Name'));
    act(() => ok.click());
    expect(document.activeElement).toBe(input(view, 'Name'));
  });
});
