// The action strip's actions and folding, the refresh button's states and the status bar's pager.
import '../../../kit/testing/withDom';
import { act } from 'react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { buildTableActions } from './buildTableActions';
import { computeHiddenActions } from './computeHiddenActions';
import { readGoToPage } from './readGoToPage';
import { RefreshButton } from './RefreshButton';
import type { TablePagination } from '../components/GenericTableProps';
import { TableStatusBar } from './TableStatusBar';
import { mountPerTest } from '../../../kit/testing/mountPerTest';

beforeAll(() => initKitTexts());

const { mount, rerender } = mountPerTest();
const noop = () => undefined;

describe('the action strip', () => {
  const everything = {
    onRefresh: noop,
    onCopy: noop,
    onPreview: noop,
    extraActions: [
      { id: 'print', icon: null, tooltip: 'Imprimer', onClick: noop },
      { id: 'mail', icon: null, tooltip: 'Envoyer', onClick: noop, variant: 'btn-info' },
    ],
    onAdd: noop,
    onSave: noop,
    onRevertAll: noop,
    onCrossOutSelected: noop,
  };

  it('lists the actions in their fixed order with their priorities and groups', () => {
    const actions = buildTableActions(everything);
    expect(actions.map((a) => [a.id, a.priority, a.group])).toEqual([
      ['refresh', 40, 'standard'],
      ['copy', 30, 'standard'],
      ['preview', 20, 'standard'],
      ['print', 55, 'custom'],
      ['mail', 54, 'custom'],
      ['add', 100, 'standard'],
      ['save', 95, 'standard'],
      ['revert', 80, 'standard'],
      ['crossOut', 90, 'standard'],
    ]);
  });

  it.each([
    [{ crossedOutCount: 0, selectedRowCount: 0 }, 'Sauvegarder', 'Rayer (aucune sélection)', true],
    [{ crossedOutCount: 3, selectedRowCount: 2 }, 'Sauvegarder et supprimer 3 ligne(s) rayée(s)', 'Rayer 2 ligne(s) sélectionnée(s)', false],
  ])('labels save and cross out after the counts %j', (counts, save, crossOut, disabled) => {
    const byId = new Map(buildTableActions({ ...everything, ...counts }).map((a) => [a.id, a]));
    expect(byId.get('save')!.label).toBe(save);
    expect(byId.get('crossOut')!.label).toBe(crossOut);
    expect(byId.get('crossOut')!.disabled).toBe(disabled);
  });

  it('shows the refusal reason on a cross-out no selected row allows', () => {
    const crossOut = buildTableActions({ onCrossOutSelected: noop, selectedRowCount: 2, isCrossOutDisabled: true, crossOutDisabledReason: 'Facturée' })[0]!;
    expect(crossOut).toMatchObject({ disabled: true, title: 'Facturée' });
  });

  // Eight actions of 32 px, each costing 36 with its spacing (288 in all); the overflow button costs 36.
  const strip = buildTableActions(everything).filter((a) => a.id !== 'mail');
  it.each([
    [288, []],
    [287, ['copy', 'preview']],
    [251, ['refresh', 'copy', 'preview']],
    [215, ['refresh', 'copy', 'preview', 'print']],
    [179, ['refresh', 'copy', 'preview', 'print', 'revert']],
  ])('in %i px folds %j', (available, hidden) => {
    expect(computeHiddenActions(strip, () => 32, available, 36)).toEqual(hidden);
  });

  it('keeps measured widths and counts an unmeasured action 32 px', () => {
    const widths: Record<string, number> = { add: 100 };
    const actions = [
      { id: 'add', priority: 100 },
      { id: 'copy', priority: 30 },
    ];
    expect(computeHiddenActions(actions, (id) => widths[id], 140, 36)).toEqual([]);
    expect(computeHiddenActions(actions, (id) => widths[id], 139, 30)).toEqual(['copy']);
    expect(computeHiddenActions(actions, (id) => widths[id], 139, 36)).toEqual(['add', 'copy']);
  });
});

describe('the refresh button', () => {
  it('spins while refreshing, then shows the check for 700 ms', () => {
    vi.useFakeTimers();
    try {
      const onRefresh = vi.fn();
      const view = mount(<RefreshButton onRefresh={onRefresh} isRefreshing />);
      const button = () => view.querySelector('button')!;
      expect(button().getAttribute('data-refresh-state')).toBe('loading');
      expect(button().disabled).toBe(true);
      rerender(<RefreshButton onRefresh={onRefresh} isRefreshing={false} />);
      expect(button().getAttribute('data-refresh-state')).toBe('done');
      act(() => button().click());
      expect(onRefresh).toHaveBeenCalledTimes(1);
      act(() => vi.advanceTimersByTime(699));
      expect(button().getAttribute('data-refresh-state')).toBe('done');
      act(() => vi.advanceTimersByTime(1));
      expect(button().getAttribute('data-refresh-state')).toBe('idle');
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('the status bar', () => {
  it.each([
    ['3', 5, 3],
    [' 5 ', 5, 5],
    ['0', 5, null],
    ['6', 5, null],
    ['-1', 5, null],
    ['abc', 5, null],
  ])('"Aller à:" reads %j of %i pages as %j', (entry, total, expected) => {
    expect(readGoToPage(entry, total)).toBe(expected);
  });

  function pager(overrides: Partial<TablePagination> = {}): TablePagination {
    return { displayedItemIds: [], currentPage: 2, totalPages: 5, isLoading: false, previousPage: vi.fn(), nextPage: vi.fn(), goToPage: vi.fn(), ...overrides };
  }
  const typeAndEnter = (input: HTMLInputElement, text: string) => {
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => {
      input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
    });
  };

  it('goes to a page in range on Enter and empties the field; 0 or past the end changes nothing', () => {
    const pagination = pager();
    const view = mount(<TableStatusBar mode="rows" filteredCount={0} totalCount={0} pagination={pagination} />);
    expect(view.querySelector('[data-page-label]')!.textContent).toBe('Page 2 sur 5');
    const input = view.querySelector<HTMLInputElement>('[data-go-to-page]')!;
    expect(input.placeholder).toBe('2');
    typeAndEnter(input, '0');
    typeAndEnter(input, '9');
    expect(pagination.goToPage).not.toHaveBeenCalled();
    expect(input.value).toBe('9');
    typeAndEnter(input, '4');
    expect(pagination.goToPage).toHaveBeenCalledWith(4);
    expect(input.value).toBe('');
  });

  it.each([
    [1, false, true, false],
    [5, false, false, true],
    [3, true, true, true],
  ])('on page %i (loading %s) disables previous %s and next %s', (currentPage, isLoading, previous, next) => {
    const view = mount(<TableStatusBar mode="rows" filteredCount={0} totalCount={0} pagination={pager({ currentPage, isLoading })} />);
    expect(view.querySelector<HTMLButtonElement>('[data-page-previous]')!.disabled).toBe(previous);
    expect(view.querySelector<HTMLButtonElement>('[data-page-next]')!.disabled).toBe(next);
  });

  it.each([
    ['rows', true, '7'],
    ['rows', false, '30'],
    ['cells', true, '30'],
  ] as const)('counts rows in %s mode, filters active %s: %s', (mode, hasActiveFilters, shown) => {
    const onOpenConfig = vi.fn();
    const view = mount(<TableStatusBar mode={mode} hasActiveFilters={hasActiveFilters} filteredCount={7} totalCount={30} onOpenConfig={onOpenConfig} />);
    expect(view.querySelector('[data-row-count]')!.textContent).toBe(shown);
    act(() => view.querySelector<HTMLButtonElement>('button[title="Configurer les colonnes"]')!.click());
    expect(onOpenConfig).toHaveBeenCalled();
  });
});
