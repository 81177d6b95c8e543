// The entity sheet frame over the core's stores: the save of useSheet, the read-only sheet of
// a record whose update is locked, the deletion mark and its undoing, the save that commits
// the text being typed, the sheet's own commands under their own locks, tabs, and the
// endpoints without a store.
import '../testing/withDom';
import { act, Component, type ReactNode, useEffect } from 'react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../fields/TextInput';
import { FormProvider } from '../form/FormProvider';
import { mountForTest } from '../search/testing/mountForTest';
import { settle } from '../search/testing/settle';
import { initKitTexts } from '../testing/initKitTexts';
import type { BannerActionButton } from './BannerActionButton';
import { EntitySheet, type EntitySheetProps } from './EntitySheet';
import { SheetBanner } from './SheetBanner';
import { SheetBannerActions } from './SheetBannerActions';
import { type SheetState, useSheet } from './useSheet';
import { applyCoreChanges } from '../../data/stores/applyCoreChanges';
import { fieldConflicts } from '../../data/stores/fieldConflicts';
import * as coreOps from '../../core/ops.generated';

const ctx = useNodeCore(['depot', 'client', 'supplierInvoice']);
const { mount } = mountForTest();
beforeAll(() => initKitTexts());

const D1 = '0190a000-0000-7000-8000-000000000001';
const C1 = '0190a000-0000-7000-8000-0000000000c1';
const S1 = '0190a000-0000-7000-8000-0000000000f1';
const depot = () => getStoreByName('depot')!;

function answerSaves() {
  ctx.server.on((r) => {
    if (r.method === 'PATCH') return { status: 200, body: { SyncedModels: r.body, SkippedModels: [], IsSuccess: true } };
    if (r.method === 'DELETE') return { status: 200, body: { Data: [{ IsSuccess: true }], IsSuccess: true } };
    return undefined;
  });
}

describe('useSheet', () => {
  let sheet: SheetState;
  function Probe(props: { endpoint: string; id: string | null; onSaved?: (before: EntityRecord) => void }) {
    sheet = useSheet({ ...props, relations: [] });
    return null;
  }

  it.each([
    {
      how: 'a saved change',
      id: D1,
      answer: { status: 200, body: { SyncedModels: [{ Id: D1 }], SkippedModels: [], IsSuccess: true } },
      saved: true,
      modifiedAfter: false,
    },
    {
      how: 'a refusal by validation (shown by the store, not a failure)',
      id: 'not-a-uuid',
      answer: undefined,
      saved: true,
      modifiedAfter: true,
    },
    {
      how: 'a batch the server refuses',
      id: D1,
      answer: { status: 400, body: { SkippedModels: [{ Id: D1, Errors: ['Nom déjà utilisé'] }] } },
      saved: false,
      modifiedAfter: true,
    },
  ])('$how: onSaved called $saved with the record as it was before, never a rejection', async ({ id, answer, saved, modifiedAfter }) => {
    depot().addItemToCache({ Id: id, Name: 'Central' });
    depot().updateItemLocally(id, { Name: 'Central bis' });
    if (answer) ctx.server.on((r) => (r.method === 'PATCH' ? answer : undefined));
    const onSaved = vi.fn();
    mount(<Probe endpoint="depot" id={id} onSaved={onSaved} />);
    await settle();
    let done: Promise<void> | undefined;
    act(() => {
      done = sheet.save();
    });
    expect(sheet.isSaving).toBe(true);
    await act(async () => {
      await done;
    });
    expect(sheet.isSaving).toBe(false);
    if (saved) {
      expect(onSaved).toHaveBeenCalledTimes(1);
      expect(onSaved.mock.calls[0]![0]).toMatchObject({ Id: id, Name: 'Central bis' });
    } else expect(onSaved).not.toHaveBeenCalled();
    expect(depot().isItemModified(id)).toBe(modifiedAfter);
    expect(ctx.toasts.length).toBe(saved && !modifiedAfter ? 0 : 1);
  });

  it.each([
    { how: 'a second click during the save', more: 1 },
    { how: 'three more clicks during the save', more: 3 },
  ])('$how waits for the running save: one batch sent, no error, the record saved', async ({ more }) => {
    depot().addItemToCache({ Id: D1, Name: 'Central' });
    depot().updateItemLocally(D1, { Name: 'Central bis' });
    ctx.server.on((r) => (r.method === 'PATCH' ? { status: 200, body: { SyncedModels: [{ Id: D1 }], SkippedModels: [], IsSuccess: true }, delayMs: 30 } : undefined));
    const onSaved = vi.fn();
    mount(<Probe endpoint="depot" id={D1} onSaved={onSaved} />);
    await settle();
    const runs: Promise<void>[] = [];
    act(() => {
      runs.push(sheet.save());
    });
    for (let i = 0; i < more; i++) act(() => void runs.push(sheet.save()));
    await act(async () => {
      await Promise.all(runs);
    });
    expect(ctx.server.requests.filter((r) => r.method === 'PATCH').length).toBe(1);
    expect(onSaved).toHaveBeenCalledTimes(1);
    expect(depot().isItemModified(D1)).toBe(false);
    expect(ctx.toasts).toEqual([]);
    expect(sheet.isSaving).toBe(false);
  });

  it('without an id, or for a record that is not cached, save sends nothing; the item is an empty record', async () => {
    const onSaved = vi.fn();
    mount(<Probe endpoint="depot" id={null} onSaved={onSaved} />);
    await act(() => sheet.save());
    mount(<Probe endpoint="depot" id={D1} onSaved={onSaved} />);
    await settle();
    expect(sheet.item).toEqual({});
    const before = ctx.server.requests.filter((r) => r.method !== 'POST').length;
    await act(() => sheet.save());
    expect(onSaved).not.toHaveBeenCalled();
    expect(ctx.server.requests.filter((r) => r.method !== 'POST').length).toBe(before);
  });
});

class Catch extends Component<{ children: ReactNode }, { message: string | null }> {
  state = { message: null as string | null };
  static getDerivedStateFromError(error: unknown) {
    return { message: error instanceof Error ? error.message : String(error) };
  }
  render() {
    return this.state.message === null ? this.props.children : <p data-error="">{this.state.message}</p>;
  }
}

describe('an endpoint without a store', () => {
  function SheetOf({ endpoint }: { endpoint: string }) {
    useSheet({ endpoint, id: 'x' });
    return null;
  }
  it.each([
    { what: 'useSheet', node: <SheetOf endpoint="nope" />, message: 'useSheet: store introuvable pour "nope"' },
    { what: 'SheetBanner', node: <SheetBanner endpoint="nope" entityType="Rien" />, message: 'SheetBanner: store introuvable pour "nope"' },
    { what: 'SheetBannerActions', node: <SheetBannerActions endpoint="nope" entityType="Rien" />, message: 'SheetBannerActions: store introuvable pour "nope"' },
  ])('$what throws "$message"', ({ node, message }) => {
    const view = mount(<Catch>{node}</Catch>);
    expect(view.querySelector('[data-error]')!.textContent).toBe(message);
  });
});

function Sheet(props: Partial<EntitySheetProps> & { endpoint: string; entityId: string; field: string }) {
  const { field, ...rest } = props;
  return (
    <EntitySheet entityType="Client" title="Fiche" {...rest}>
      <TextInput field={field} />
    </EntitySheet>
  );
}

const action = (view: HTMLElement, name: string) => view.querySelector<HTMLElement>(`[data-sheet-action="${name}"]`);
const button = (view: HTMLElement, name: string) => action(view, name)?.querySelector('button') ?? null;
const fieldFrame = (view: HTMLElement, field: string) => view.querySelector<HTMLElement>(`[data-field="${field}"]`)!;
const press = (key: string) => act(() => void document.dispatchEvent(new KeyboardEvent('keydown', { key, ctrlKey: true, bubbles: true, cancelable: true })));
// Whether focus given to the element stays on it (null when there is no such element).
function keepsFocusOn(element: HTMLElement | null) {
  if (!element) return null;
  act(() => element.focus());
  const kept = document.activeElement === element;
  act(() => element.blur());
  return kept;
}
// Clicks the drawer's toggle and waits past its slide (started once the first frames are
// rendered), at whose end the content made ahead stops being inert.
async function toggleDrawer(view: HTMLElement) {
  act(() => view.querySelector<HTMLElement>('[data-toggle]')!.click());
  await act(async () => new Promise((r) => setTimeout(r, 50)));
  await act(async () => new Promise((r) => setTimeout(r, 450)));
}

describe('EntitySheet', () => {
  it('a record whose update is locked: every field read-only with the reason, save and revert disabled, Ctrl+S does nothing, commands governed by their own locks', async () => {
    getStoreByName('supplierInvoice')!.addItemToCache({ Id: S1, InvoiceNumber: 'F-1', CostReference: 'R1', TransferredToAccounting: true });
    const save = vi.fn();
    const command: BannerActionButton = { id: 'someCommand', icon: () => null, title: 'Commande', onClick: vi.fn() };
    const view = mount(<Sheet endpoint="supplierInvoice" entityId={S1} field="CostReference" save={save} customActions={[command]} />);
    await settle();
    const reason = "Facture transférée en comptabilité : elle n'est plus modifiable";
    expect(fieldFrame(view, 'CostReference').getAttribute('title')).toBe(reason);
    expect(fieldFrame(view, 'CostReference').querySelector('input')!.readOnly).toBe(true);
    expect(button(view, 'save')!.disabled).toBe(true);
    expect(button(view, 'revert')!.disabled).toBe(true);
    expect(button(view, 'delete')!.disabled).toBe(true);
    expect(action(view, 'delete')!.title).toBe(reason);
    press('s');
    expect(save).not.toHaveBeenCalled();
    expect(button(view, 'someCommand')!.disabled).toBe(false);
    act(() => button(view, 'someCommand')!.click());
    expect(command.onClick).toHaveBeenCalledTimes(1);
  });

  it('delete marks the record: title struck through, fields read-only with the pending-deletion reason, save turns into the deletion; revert removes the mark', async () => {
    const clients = getStoreByName('client')!;
    clients.addItemToCache({ Id: C1, Reference: 'CL-1' });
    const view = mount(<Sheet endpoint="client" entityId={C1} field="Reference" save={vi.fn()} />);
    await settle();
    expect(action(view, 'save')!.title).toBe('Sauvegarder client');
    expect(action(view, 'delete')!.title).toBe('Supprimer client');
    act(() => button(view, 'delete')!.click());
    expect(clients.isItemDeleted(C1)).toBe(true);
    const title = view.querySelector('[data-sheet-title]')!;
    expect(title.className).toContain('line-through');
    expect(view.querySelector('[data-marked-for-deletion]')).not.toBeNull();
    expect(fieldFrame(view, 'Reference').getAttribute('title')).toBe('Fiche marquée pour suppression : enregistrez pour supprimer, ou annulez');
    expect(action(view, 'save')!.title).toBe('Supprimer définitivement client');
    expect(button(view, 'save')!.className).toContain('btn-error');
    expect(button(view, 'save')!.disabled).toBe(false);
    expect(button(view, 'delete')!.disabled).toBe(true);
    act(() => button(view, 'revert')!.click());
    expect(clients.isItemDeleted(C1)).toBe(false);
    expect(title.className).not.toContain('line-through');
    expect(fieldFrame(view, 'Reference').getAttribute('title')).toBeNull();
    expect(action(view, 'save')!.title).toBe('Sauvegarder client');
  });

  it('the save button saves the text still being typed, through useSheet', async () => {
    depot().addItemToCache({ Id: D1, Name: 'Central' });
    answerSaves();
    function DepotSheet() {
      const sheet = useSheet({ endpoint: 'depot', id: D1, relations: [] });
      return <Sheet endpoint="depot" entityId={D1} field="Name" save={sheet.save} isSaving={sheet.isSaving} />;
    }
    const view = mount(<DepotSheet />);
    await settle();
    const input = fieldFrame(view, 'Name').querySelector('input')!;
    act(() => input.focus());
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'Central bis');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(depot().getById(D1)!.Name).toBe('Central');
    act(() => button(view, 'save')!.click());
    await settle();
    const patches = ctx.server.requests.filter((r) => r.method === 'PATCH');
    expect(patches).toHaveLength(1);
    expect(patches[0]!.body).toEqual([{ Id: D1, Name: 'Central bis' }]);
    expect(depot().isItemModified(D1)).toBe(false);
  });

  it.each([
    { standardActions: undefined, drawn: ['preview', 'save', 'revert', 'delete'], shortcut: true },
    { standardActions: ['revert', 'print', 'refresh'] as const, drawn: ['revert', 'print', 'refresh'], shortcut: false },
    { standardActions: [] as const, drawn: [], shortcut: false },
  ])('standard actions $standardActions: drawn $drawn, Ctrl+S saves: $shortcut', async ({ standardActions, drawn, shortcut }) => {
    depot().addItemToCache({ Id: D1, Name: 'Central' });
    const save = vi.fn();
    const view = mount(
      <Sheet endpoint="depot" entityId={D1} field="Name" save={save} standardActions={standardActions} onPrint={vi.fn()} onRefresh={vi.fn()} />,
    );
    await settle();
    expect([...view.querySelectorAll<HTMLElement>('[data-sheet-action]')].map((e) => e.dataset.sheetAction)).toEqual(drawn);
    // No entity has a single-document template until the live preview is installed.
    if (action(view, 'preview')) expect(button(view, 'preview')!.disabled).toBe(true);
    press('s');
    expect(save).toHaveBeenCalledTimes(shortcut ? 1 : 0);
  });

  it.each([
    { underContract: false, marked: false, disabled: true, title: 'Client hors contrat' },
    { underContract: true, marked: false, disabled: false, title: "Planifier l'entretien" },
    { underContract: true, marked: true, disabled: false, title: "Planifier l'entretien" },
  ])('a command under its own lock: under contract $underContract, marked for deletion $marked → disabled $disabled, "$title"', async ({ underContract, marked, disabled, title }) => {
    const clients = getStoreByName('client')!;
    clients.addItemToCache({ Id: C1, Reference: 'CL-1', UnderContract: underContract });
    if (marked) clients.markForDeletion(C1);
    const plan: BannerActionButton = { id: 'planPeriodicMaintenance', icon: () => null, title: "Planifier l'entretien", onClick: vi.fn() };
    const view = mount(<Sheet endpoint="client" entityId={C1} field="Reference" save={vi.fn()} customActions={[plan]} />);
    await settle();
    expect(button(view, 'planPeriodicMaintenance')!.disabled).toBe(disabled);
    expect(action(view, 'planPeriodicMaintenance')!.title).toBe(title);
    // The commands come first, then a divider, then the standard actions.
    expect([...view.querySelectorAll<HTMLElement>('[data-sheet-action]')].map((e) => e.dataset.sheetAction)).toEqual([
      'planPeriodicMaintenance', 'preview', 'save', 'revert', 'delete',
    ]);
  });

  it('badges and a middle header content: a three-column banner, one dot per badge in its variant colour', async () => {
    depot().addItemToCache({ Id: D1, Name: 'Central' });
    const view = mount(
      <Sheet
        endpoint="depot"
        entityId={D1}
        field="Name"
        subtitle="Dépôt principal"
        badges={[{ variant: 'success', text: 'Actif' }, { text: 'Neutre' }]}
        headerContent={<span data-testid="middle">Milieu</span>}
      />,
    );
    await settle();
    const banner = view.querySelector<HTMLElement>('[data-sheet-banner]')!;
    expect(banner.style.gridTemplateColumns).toBe('1fr auto 1fr');
    expect(banner.querySelector('[data-testid="middle"]')).not.toBeNull();
    const badges = [...banner.querySelectorAll<HTMLElement>('[data-sheet-badge]')];
    expect(badges.map((b) => [b.dataset.sheetBadge, b.textContent])).toEqual([['success', 'Actif'], ['neutral', 'Neutre']]);
    expect(badges[0]!.querySelector('.bg-success')).not.toBeNull();
    // Without save handed over, no save button and no shortcut.
    expect(action(view, 'save')).toBeNull();
  });

  it('tabs: only the active panel is drawn, a keepMounted panel stays mounted once visited, each tab binds its own fields', async () => {
    depot().addItemToCache({ Id: D1, Name: 'Central' });
    const onTabChange = vi.fn();
    const mounts: string[] = [];
    function Panel({ name }: { name: string }) {
      useEffect(() => {
        mounts.push(name);
      }, [name]);
      return (
        <FormProvider storeName="depot" itemId={D1}>
          <TextInput field="Name" />
        </FormProvider>
      );
    }
    const tabs = [
      { id: 'main', label: 'Général', render: () => <Panel name="main" /> },
      { id: 'kept', label: 'Stocks', keepMounted: true, render: () => <Panel name="kept" /> },
    ];
    const view = mount(
      <EntitySheet endpoint="depot" entityId={D1} entityType="Dépôt" tabs={tabs} defaultTab="main" onTabChange={onTabChange} />,
    );
    const panels = () => [...view.querySelectorAll<HTMLElement>('[data-sheet-tab-panel]')].map((p) => `${p.dataset.sheetTabPanel}${p.hidden ? ' (hidden)' : ''}`);
    const tab = (id: string) => view.querySelector<HTMLButtonElement>(`[data-sheet-tab-button="${id}"]`)!;
    expect(panels()).toEqual(['main']);
    expect(fieldFrame(view, 'Name').querySelector('input')!.value).toBe('Central');
    act(() => tab('kept').click());
    expect(onTabChange).toHaveBeenCalledWith('kept');
    expect(panels()).toEqual(['kept']);
    expect(tab('kept').getAttribute('aria-selected')).toBe('true');
    act(() => tab('main').click());
    expect(panels()).toEqual(['main', 'kept (hidden)']);
    act(() => tab('kept').click());
    expect(panels()).toEqual(['kept']);
    // The kept panel was mounted once; the plain one afresh each time it was shown.
    expect(mounts).toEqual(['main', 'kept', 'main']);
  });

  it.each([
    { mountAhead: true, whileClosed: ['hidden aria-hidden'], made: 1 },
    { mountAhead: false, whileClosed: [], made: 2 },
  ])('a bottom drawer made ahead $mountAhead: content while closed $whileClosed, made $made times over an open, a close and an open', async ({ mountAhead, whileClosed, made }) => {
    depot().addItemToCache({ Id: D1, Name: 'Central' });
    const box = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ top: 0, left: 0, right: 800, bottom: 800, width: 800, height: 800, x: 0, y: 0, toJSON: () => ({}) });
    let mounts = 0;
    function Lines() {
      useEffect(() => {
        mounts++;
      }, []);
      return <button type="button" data-lines>lignes</button>;
    }
    try {
      const view = mount(
        <EntitySheet
          endpoint="depot"
          entityId={D1}
          entityType="Dépôt"
          bottomDrawer={{ mountAhead, renderHandle: (h) => <button type="button" data-toggle onClick={h.toggle} />, children: <Lines /> }}
        />,
      );
      const content = () => view.querySelector<HTMLElement>('[data-drawer-content]');
      const state = () => (content() ? [`${content()!.dataset.drawerContent}${content()!.getAttribute('aria-hidden') === 'true' ? ' aria-hidden' : ''}`] : []);
      // Focus given to the content: kept only while the drawer is open.
      const keepsFocus = () => keepsFocusOn(view.querySelector<HTMLElement>('[data-lines]'));
      const toggle = () => toggleDrawer(view);
      // Past the idle moment the content waits for.
      await act(async () => new Promise((r) => setTimeout(r, 400)));
      expect(state()).toEqual(whileClosed);
      expect(keepsFocus()).toBe(mountAhead ? false : null);
      const drawer = view.querySelector<HTMLElement>('[data-sheet-drawer]')!;
      if (mountAhead) {
        // At the open height under the handle, the drawer at its full height moved down so
        // that only the handle stands above the sheet's edge.
        expect(content()!.style.height).toBe(`${800 - 20 - 60}px`);
        expect([drawer.style.height, drawer.style.transform]).toEqual([`${800 - 20}px`, `translateY(${800 - 20 - 60}px)`]);
      } else expect([drawer.style.height, drawer.style.transform]).toEqual(['60px', '']);
      await toggle();
      expect(state()).toEqual(['open']);
      expect(keepsFocus()).toBe(true);
      if (mountAhead) expect(drawer.style.transform).toBe('translateY(0px)');
      await toggle();
      expect(state()).toEqual(whileClosed);
      expect(keepsFocus()).toBe(mountAhead ? false : null);
      await toggle();
      expect(state()).toEqual(['open']);
      expect(mounts).toBe(made);
    } finally {
      box.mockRestore();
    }
  });
  it.each([
    { mountAhead: true, whileUncovered: 'hidden' },
    { mountAhead: false, whileUncovered: 'absent' },
  ])('the banner\'s actions in the handle of a drawer made ahead $mountAhead: $whileUncovered until it covers the banner, then shown (made ahead: the same elements)', async ({ mountAhead, whileUncovered }) => {
    depot().addItemToCache({ Id: D1, Name: 'Central' });
    const box = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      // Open, the drawer's top is the banner's; closed, it stands at the bottom.
      const top = this.dataset.sheetDrawer === 'closed' ? 740 : 20;
      return { top, left: 0, right: 800, bottom: 800, width: 800, height: 800, x: 0, y: top, toJSON: () => ({}) };
    });
    try {
      const view = mount(
        <EntitySheet
          endpoint="depot"
          entityId={D1}
          entityType="Dépôt"
          bottomDrawer={{
            mountAhead,
            renderHandle: (h) => (
              <div data-handle>
                <button type="button" data-toggle onClick={h.toggle} />
                {h.bannerActions}
              </div>
            ),
            children: <span>lignes</span>,
          }}
        />,
      );
      const actions = () => view.querySelector<HTMLElement>('[data-handle] [data-handle-banner-actions]');
      const state = () => {
        const slot = actions();
        if (!slot) return 'absent';
        const clipped = slot.style.position === 'absolute' && slot.style.width === '0px' && slot.style.height === '0px' && slot.style.overflow === 'hidden';
        return `${slot.dataset.handleBannerActions}${clipped ? ' (clipped to nothing)' : ''}${slot.getAttribute('aria-hidden') === 'true' ? ' aria-hidden' : ''}`;
      };
      // Focus given to an action of the handle: kept only while they are shown.
      const keepsFocus = () => keepsFocusOn(actions()!.querySelector<HTMLElement>('[data-sheet-action="revert"] button'));
      const toggle = () => toggleDrawer(view);
      // Past the idle moment the content made ahead waits for.
      await act(async () => new Promise((r) => setTimeout(r, 400)));
      const uncovered = whileUncovered === 'hidden' ? 'hidden (clipped to nothing) aria-hidden' : 'absent';
      expect(state()).toBe(uncovered);
      const before = actions()?.querySelector('[data-sheet-actions]') ?? null;
      if (mountAhead) expect([before?.querySelector('[data-sheet-action="revert"]') !== null, keepsFocus()]).toEqual([true, false]);
      await toggle();
      expect(state()).toBe('shown');
      const shown = actions()!.querySelector('[data-sheet-actions]');
      expect([shown?.querySelector('[data-sheet-action="revert"]') !== null, keepsFocus()]).toEqual([true, true]);
      if (mountAhead) expect(shown).toBe(before);
      await toggle();
      expect(state()).toBe(uncovered);
      if (mountAhead) expect(keepsFocus()).toBe(false);
    } finally {
      box.mockRestore();
    }
  });
  it.each([
    // The drawer's top at the banner's or above: covered; below it: part of the sheet still shows.
    { drawerTop: 20, bannerTop: 20, whileOpen: 'hidden', whileDragged: '' },
    { drawerTop: 300, bannerTop: 20, whileOpen: '', whileDragged: '' },
  ])('a drawer open with its top at $drawerTop over a banner at $bannerTop: the sheet body under it "$whileOpen"', async ({ drawerTop, bannerTop, whileOpen, whileDragged }) => {
    depot().addItemToCache({ Id: D1, Name: 'Central' });
    const box = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      // The banner is the element around the sheet's banner row; everything else stands at the top.
      const top = this.hasAttribute('data-sheet-drawer') ? drawerTop : this.firstElementChild?.hasAttribute('data-sheet-banner') ? bannerTop : 0;
      return { top, left: 0, right: 800, bottom: 800, width: 800, height: 800, x: 0, y: top, toJSON: () => ({}) };
    });
    try {
      const view = mount(
        <EntitySheet
          endpoint="depot"
          entityId={D1}
          entityType="Dépôt"
          bottomDrawer={{
            renderHandle: (h) => (
              <>
                <button type="button" data-toggle onClick={h.toggle} />
                <div data-grip onMouseDown={h.onDragStart} />
              </>
            ),
            children: <span>lignes</span>,
          }}
        />,
      );
      const body = () => view.querySelector<HTMLElement>('.card-body')!.style.contentVisibility;
      const settleFrames = async () => act(async () => new Promise((r) => setTimeout(r, 100)));
      await settleFrames();
      expect(body()).toBe('');
      act(() => view.querySelector<HTMLElement>('[data-toggle]')!.click());
      await settleFrames();
      expect(body()).toBe(whileOpen);
      // Grabbed by its handle, the drawer shows the sheet again at once.
      act(() => {
        view.querySelector<HTMLElement>('[data-grip]')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, clientY: 100 }));
      });
      expect(body()).toBe(whileDragged);
      act(() => {
        window.dispatchEvent(new MouseEvent('mouseup', { bubbles: true, clientY: 100 }));
      });
      await settleFrames();
      expect(body()).toBe(whileOpen);
      // Closing shows it in the click's own render, before the drawer moves.
      act(() => view.querySelector<HTMLElement>('[data-toggle]')!.click());
      expect(body()).toBe('');
    } finally {
      box.mockRestore();
    }
  });
});

describe('another user saving a field the user changed too', () => {
  function SavedSheet({ id }: { id: string }) {
    const sheet = useSheet({ endpoint: 'depot', id, relations: [] });
    return (
      <EntitySheet endpoint="depot" entityId={id} entityType="Dépôt" title="Fiche" save={sheet.save} isSaving={sheet.isSaving}>
        <TextInput field="Name" />
        <TextInput field="City" />
      </EntitySheet>
    );
  }
  const dialogButton = (label: string) => [...document.body.querySelectorAll<HTMLButtonElement>('[role="dialog"] button')].find((b) => b.textContent === label);

  it.each([
    { choice: 'Garder mes valeurs', sent: 'Central bis' },
    { choice: 'Prendre les siennes', sent: 'Nord' },
    { choice: 'Annuler', sent: null },
  ])('the user\'s value is kept and marked with the other one; the save asks, "$choice" sends $sent', async ({ choice, sent }) => {
    depot().addItemToCache({ Id: D1, Name: 'Central', City: 'Lyon' });
    depot().updateItemLocally(D1, { Name: 'Central bis' });
    answerSaves();
    const view = mount(<SavedSheet id={D1} />);
    await settle();
    // What the live-data hub's handler does with another user's save.
    act(() => {
      coreOps.applyModelChanged({ modelType: 'Depot', updated: [{ id: D1, name: 'Nord', city: 'Villeurbanne' }], modifiedBy: 'u2' }, null);
      applyCoreChanges();
      fieldConflicts.changed();
    });
    await settle();
    // The user's value stays; the field the user left follows the other user.
    expect(depot().getById(D1)).toMatchObject({ Name: 'Central bis', City: 'Villeurbanne' });
    expect(fieldFrame(view, 'Name').getAttribute('data-conflict')).toMatch(/^Modifié par Un autre utilisateur à \d\d:\d\d : Nord$/);
    expect(fieldFrame(view, 'City').hasAttribute('data-conflict')).toBe(false);
    expect(view.querySelector('[data-sheet-conflicts]')!.textContent).toMatch(/^Un autre utilisateur a enregistré à \d\d:\d\d une autre valeur pour un champ que vous avez modifié/);
    act(() => button(view, 'save')!.click());
    await settle();
    expect(document.body.querySelector('[role="dialog"]')!.textContent).toContain('Nom : votre valeur Central bis, celle de Un autre utilisateur Nord');
    act(() => dialogButton(choice)!.click());
    await settle();
    await act(async () => new Promise((r) => setTimeout(r, 20)));
    const patches = ctx.server.requests.filter((r) => r.method === 'PATCH');
    if (sent === null) {
      expect(patches).toEqual([]);
      expect(fieldFrame(view, 'Name').hasAttribute('data-conflict')).toBe(true);
      return;
    }
    expect(patches.map((r) => (r.body as { Name?: string }[])[0]!.Name)).toEqual([sent]);
    expect(depot().isItemModified(D1)).toBe(false);
    expect(fieldFrame(view, 'Name').hasAttribute('data-conflict')).toBe(false);
    expect(view.querySelector('[data-sheet-conflicts]')).toBeNull();
  });
});
