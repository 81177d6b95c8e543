// The banners as rendered: folded actions in the overflow menu, and the cell-edit bar's
// editor area, read-only badge, multi-column count and column buttons.
import '../../../kit/testing/withDom';
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import type { BannerButtonContext } from '../columns/BannerButton';
import type { TableColumn } from '../columns/TableColumn';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { SheetContextProvider } from '../../../kit/form/SheetContextProvider';
import { BulkEditBar, type BulkEditBarProps } from './BulkEditBar';
import { useCheckedExtraActions } from './useCheckedExtraActions';
import { TableActionButtons } from './TableActionButtons';

useNodeCore(['client']);
beforeAll(() => initKitTexts());

// The toolbar measures its actions when told of their layout: here, once each mount is drawn.
const observers = new Set<FakeResizeObserver>();
class FakeResizeObserver {
  readonly targets = new Set<Element>();
  constructor(readonly callback: ResizeObserverCallback) {
    observers.add(this);
  }
  observe(target: Element) {
    this.targets.add(target);
  }
  unobserve(target: Element) {
    this.targets.delete(target);
  }
  disconnect() {
    this.targets.clear();
    observers.delete(this);
  }
}
beforeAll(() => vi.stubGlobal('ResizeObserver', FakeResizeObserver));
afterAll(() => vi.unstubAllGlobals());
function layOut() {
  act(() => {
    for (const o of [...observers]) if (o.targets.size > 0) o.callback([], o as unknown as ResizeObserver);
  });
}

let root: Root | undefined;
afterEach(() => {
  act(() => root?.unmount());
  document.body.innerHTML = '';
  root = undefined;
});
function mount(node: ReactNode, parentWidth?: number): HTMLElement {
  const host = document.createElement('div');
  if (parentWidth !== undefined) Object.defineProperty(host, 'clientWidth', { value: parentWidth });
  document.body.appendChild(host);
  root = createRoot(host);
  act(() => root!.render(node));
  layOut();
  return host;
}

describe('the overflow menu', () => {
  it('lists the folded actions, disabled like them, and runs the chosen one', () => {
    const onCopy = vi.fn();
    // 100 px hold add (36) and save (36) beside the overflow button (36).
    const view = mount(<TableActionButtons onCopy={onCopy} copyTitle="Copier la ligne" onPreview={() => undefined} isPreviewDisabled onAdd={() => undefined} onSave={() => undefined} />, 110);
    const shown = [...view.querySelectorAll('[data-action-id]')].map((e) => e.getAttribute('data-action-id'));
    expect(shown).toEqual(['add', 'save', '__overflow_menu__']);
    const more = view.querySelector<HTMLButtonElement>('[data-action-id="__overflow_menu__"] button')!;
    expect(more.title).toBe('2 action(s) supplémentaire(s)');
    act(() => more.click());
    const entries = [...view.querySelectorAll<HTMLButtonElement>('[data-menu-action-id]')];
    expect(entries.map((e) => [e.getAttribute('data-menu-action-id'), e.textContent, e.disabled])).toEqual([
      ['copy', 'Copier la ligne', false],
      ['preview', 'Aperçu live', true],
    ]);
    act(() => entries[0]!.click());
    expect(onCopy).toHaveBeenCalledTimes(1);
    expect(view.querySelector('[data-menu-action-id]')).toBeNull();
  });

  it('draws a divider between neighbours of different groups', () => {
    const view = mount(
      <TableActionButtons onCopy={() => undefined} extraActions={[{ id: 'x', icon: 'X', tooltip: 'Extra', onClick: () => undefined }]} onAdd={() => undefined} />,
      1000,
    );
    const strip = view.querySelector('[data-table-actions]')!;
    expect([...strip.children].map((c) => c.getAttribute('data-action-id') ?? 'divider')).toEqual(['copy', 'divider', 'x', 'divider', 'add']);
  });
});

describe('the cell-edit bar', () => {
  const column: TableColumn = { key: 'Qty', header: 'Quantité', type: 'number', sortable: true };
  const base: BulkEditBarProps = {
    mode: 'cells',
    onModeChange: () => undefined,
    selectedCellCount: 2,
    multiColumn: false,
    column,
    barValue: '5',
    setBarValue: () => undefined,
    barInputRef: { current: null },
    commit: () => undefined,
    firstRowKey: 'a',
    actions: {},
  };

  it('shows the editor under the column header, with the formula preview', () => {
    const view = mount(<BulkEditBar {...base} formulaPreview="5 → 15.00 (appliqué à chaque cellule)" />, 1000);
    expect(view.querySelector('[data-editor-area]')!.textContent).toContain('Quantité');
    const input = view.querySelector<HTMLInputElement>('[data-bar-input]')!;
    expect(input.placeholder).toBe('Ex: *2, +10, 123.45');
    expect(input.readOnly).toBe(false);
    expect(view.querySelector('[data-formula-preview]')!.textContent).toBe('5 → 15.00 (appliqué à chaque cellule)');
  });

  it.each([
    [{ columnReadOnly: {} }, 'Lecture seule'],
    [{ columnReadOnly: { reason: 'Échéance facturée' } }, 'Échéance facturée'],
  ])('marks a read-only column with its reason: %j', (extra, badge) => {
    const view = mount(<BulkEditBar {...base} {...extra} />, 1000);
    expect(view.querySelector('[data-read-only-badge]')!.textContent).toBe(badge);
    expect(view.querySelector<HTMLInputElement>('[data-bar-input]')!.readOnly).toBe(true);
  });

  it('counts the cells of a selection over several columns and offers no editor then', () => {
    const view = mount(<BulkEditBar {...base} multiColumn selectedCellCount={6} />, 1000);
    expect(view.querySelector('[data-multi-column]')!.textContent).toBe('6 cellules');
    expect(view.querySelector('[data-editor-area]')).toBeNull();
  });

  it('offers the column\'s visible buttons, greyed out while their test refuses', () => {
    const onClick = vi.fn();
    const context = { selectedCells: new Set<string>() } as unknown as BannerButtonContext;
    const withButtons: TableColumn = {
      ...column,
      bannerButtons: [
        { id: 'round', icon: '≈', tooltip: 'Arrondir', variant: 'info', onClick, isEnabled: (c) => c.selectedCells.size > 0 },
        { id: 'hidden', icon: 'H', tooltip: 'Caché', variant: 'info', onClick, isVisible: () => false },
      ],
    };
    // The banner is the strip's parent: wide enough for every action.
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(1000);
    const view = mount(<BulkEditBar {...base} column={withButtons} bannerContext={context} />);
    const round = view.querySelector<HTMLButtonElement>('[data-action-id="round"] button')!;
    expect(round.title).toBe('Arrondir');
    expect(round.className).toContain('btn-info');
    expect(round.disabled).toBe(true);
    expect(view.querySelector('[data-action-id="hidden"]')).toBeNull();
  });
});

describe('extra actions inside a sheet', () => {
  const extras = [
    { id: 'planPeriodicMaintenance', icon: null, tooltip: 'Planifier', onClick: () => undefined },
    { id: 'print', icon: null, tooltip: 'Imprimer', onClick: () => undefined },
  ];
  type Checked = { id: string; disabled?: boolean; tooltip: string; reason?: string };
  function Probe({ out }: { out: { actions?: readonly Checked[] } }) {
    out.actions = useCheckedExtraActions(extras, new Set(), 'rows');
    return null;
  }

  it.each([
    [false, true, 'Client hors contrat'],
    [true, undefined, 'Planifier'],
  ])('a client under contract %s: the lock disables the action (%s) and tells why, keeping its name', (underContract, disabled, shown) => {
    getStoreByName('client')!.addItemsToCache([{ Id: 'c1', Reference: 'C1', UnderContract: underContract }]);
    const out: { actions?: readonly Checked[] } = {};
    mount(
      <SheetContextProvider endpoint="client" entityId="c1">
        <Probe out={out} />
      </SheetContextProvider>,
    );
    expect(out.actions!.map((a) => [a.id, a.disabled, a.reason ?? a.tooltip, a.tooltip])).toEqual([
      ['planPeriodicMaintenance', disabled, shown, 'Planifier'],
      ['print', undefined, 'Imprimer', 'Imprimer'],
    ]);
  });

  it('are given the selection and the mode when they are a function', () => {
    const calls: unknown[] = [];
    function FnProbe() {
      useCheckedExtraActions((selection) => {
        calls.push([[...selection.selectedRows], selection.mode]);
        return [];
      }, new Set(['r1']), 'cells');
      return null;
    }
    mount(<FnProbe />);
    expect(calls[0]).toEqual([['r1'], 'cells']);
  });
});
