// The pointer drags of the kit under happy-dom, with element rectangles laid out by hand:
// when a press becomes a drag, which keys move and where, what ends a drag without a drop,
// the edge auto-scroll, the axis reorder with its outside ghost, and the row-drag store.
import '../testing/withDom';
import { act, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../search/testing/mountForTest';
import { DragOverlay } from './DragOverlay';
import { DropIndicator } from './DropIndicator';
import { edgeScrollStep } from './edgeScrollStep';
import { isInteractiveDragTarget } from './isInteractiveDragTarget';
import { startPointerDrag } from './startPointerDrag';
import { type ListDrop, useListDragDrop } from './useListDragDrop';
import { useListDragStore } from './useListDragStore';
import { useDragReorder } from './useDragReorder';
import { useRowDragStore } from './useRowDragStore';

const { mount } = mountForTest();

// ---- A hand-made layout: each placed element has a rectangle, and the point lookup answers
// the deepest placed element under the point.
const rects = new Map<Element, DOMRect>();
function place(el: Element, left: number, top: number, width: number, height: number) {
  const r = { left, top, width, height, right: left + width, bottom: top + height, x: left, y: top } as DOMRect;
  rects.set(el, r);
  (el as HTMLElement).getBoundingClientRect = () => rects.get(el) ?? r;
}
beforeEach(() => {
  document.elementFromPoint = (x: number, y: number) => {
    let found: Element | null = null;
    for (const [el, r] of rects)
      if (el.isConnected && x >= r.left && x < r.right && y >= r.top && y < r.bottom && (found === null || found.contains(el))) found = el;
    return found;
  };
});
afterEach(() => {
  rects.clear();
  useListDragStore.getState().endDrag();
  useRowDragStore.getState().endDrag();
});

const pointer = (type: string, x: number, y: number, extra: PointerEventInit = {}) =>
  new PointerEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y, pointerId: 1, button: 0, ...extra });
const on = (el: EventTarget, event: Event) => act(() => void el.dispatchEvent(event));

describe('starting a drag', () => {
  it.each([
    [2, false],
    [3, true],
    [10, true],
  ])('a move of %i px from the press activates a 3 px drag: %s', (dx, activates) => {
    const onActivate = vi.fn();
    startPointerDrag({ pointerId: 1, clientX: 100, clientY: 100 }, { distance: 3, onActivate });
    window.dispatchEvent(pointer('pointermove', 100 + dx, 100));
    window.dispatchEvent(pointer('pointerup', 100 + dx, 100));
    window.dispatchEvent(pointer('pointermove', 200, 100));
    expect(onActivate).toHaveBeenCalledTimes(activates ? 1 : 0);
  });

  it('another pointer moving does not activate the pressed one', () => {
    const onActivate = vi.fn();
    const stop = startPointerDrag({ pointerId: 1, clientX: 0, clientY: 0 }, { distance: 3, onActivate });
    window.dispatchEvent(pointer('pointermove', 50, 0, { pointerId: 2 }));
    expect(onActivate).not.toHaveBeenCalled();
    stop();
  });

  it.each([
    ['<span data-p>text</span>', false],
    ['<button><span data-p>icon</span></button>', true],
    ['<input data-p>', true],
    ['<div data-dnd-ignore><span data-p>x</span></div>', true],
    ['<a href="#"><b data-p>link</b></a>', true],
    ['<a><b data-p>no link</b></a>', false],
  ])('a press on %s inside an item is interactive: %s', (inner, interactive) => {
    const item = document.createElement('div');
    item.innerHTML = inner;
    expect(isInteractiveDragTarget(item.querySelector('[data-p]'), item)).toBe(interactive);
  });

  it('the item itself being a button does not count: only what lies inside it', () => {
    const item = document.createElement('button');
    item.innerHTML = '<span data-p>tab</span>';
    expect(isInteractiveDragTarget(item.querySelector('[data-p]'), item)).toBe(false);
  });
});

describe('edge auto-scroll', () => {
  const list = { top: 100, bottom: 400 };
  it.each([
    [400 - 14, 7],
    [399.9, 14],
    [420, 14],
    [250, 0],
    [100 + 14, -7],
    [100, -14],
  ])('pointer at y %f scrolls %i px a frame', (y, step) => {
    expect(edgeScrollStep(list, y)).toBe(step);
  });
});

// ---- Two lists of columns, as the column chooser has them.
function Lists({ onDrop, selected }: { onDrop: (drop: ListDrop) => void; selected: string[] }) {
  const [root, setRoot] = useState<HTMLElement | null>(null);
  useListDragDrop({ rootEl: root, onDrop, getDragKeys: () => selected });
  return (
    <div ref={setRoot} data-testid="root">
      <ul data-dnd-list="available">
        {['a', 'b', 'c'].map((k) => (
          <li key={k} data-dnd-item={k}>
            {k} <button type="button">x</button>
          </li>
        ))}
      </ul>
      <ul data-dnd-list="active" />
      <DragOverlay rootEl={root} renderItem={(key) => `col ${key}`} />
      <DropIndicator rootEl={root} />
    </div>
  );
}

function layoutLists(view: HTMLElement) {
  const [available, active] = [...view.querySelectorAll('[data-dnd-list]')];
  place(view.querySelector('[data-testid=root]')!, 0, 0, 600, 400);
  place(available!, 0, 0, 200, 300);
  place(active!, 300, 0, 200, 300);
  [...available!.querySelectorAll('li')].forEach((li, i) => {
    place(li, 0, i * 30, 200, 30);
    place(li.querySelector('button')!, 180, i * 30, 20, 30);
  });
  return { available: available!, active: active! };
}

describe('dragging between lists', () => {
  it('dragging a selected column moves the selection, shows its count, marks the target and drops there', () => {
    const onDrop = vi.fn();
    const view = mount(<Lists onDrop={onDrop} selected={['a', 'b', 'c']} />);
    const { active } = layoutLists(view);
    on(view.querySelector('[data-dnd-item=b]')!, pointer('pointerdown', 50, 45));
    on(window, pointer('pointermove', 350, 50));
    expect(document.querySelector('[data-testid=dnd-overlay-count]')?.textContent).toBe('3');
    expect(active.classList.contains('dnd-drop-target')).toBe(true);
    expect(view.querySelector('[data-dnd-item=a]')!.classList.contains('dnd-drag-source')).toBe(true);
    // Over the empty list the marker sits 8 px inside its top left corner.
    const bar = document.querySelector<HTMLElement>('[data-testid=dnd-drop-indicator]')!;
    expect([bar.style.top, bar.style.left, bar.style.width]).toEqual(['8px', '308px', '184px']);
    on(window, pointer('pointerup', 350, 50));
    expect(onDrop).toHaveBeenCalledWith({ itemKeys: ['a', 'b', 'c'], sourceListId: 'available', targetListId: 'active', targetIndex: 0 });
    expect(useListDragStore.getState().active).toBeNull();
    expect(view.querySelector('.dnd-drag-source, .dnd-drop-target')).toBeNull();
  });

  it('an unselected column moves alone; the index counts the items whose middle is above the pointer', () => {
    const onDrop = vi.fn();
    const view = mount(<Lists onDrop={onDrop} selected={['a', 'b']} />);
    layoutLists(view);
    on(view.querySelector('[data-dnd-item=c]')!, pointer('pointerdown', 50, 75));
    on(window, pointer('pointermove', 50, 40));
    expect(document.querySelector('[data-testid=dnd-overlay-count]')).toBeNull();
    on(window, pointer('pointerup', 50, 40));
    expect(onDrop).toHaveBeenCalledWith({ itemKeys: ['c'], sourceListId: 'available', targetListId: 'available', targetIndex: 1 });
  });

  it.each([
    ['a system-cancelled pointer', () => on(window, pointer('pointercancel', 350, 50))],
    ['Escape', () => on(window, new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))],
  ])('%s ends the drag without a drop', (_name, end) => {
    const onDrop = vi.fn();
    const view = mount(<Lists onDrop={onDrop} selected={[]} />);
    layoutLists(view);
    on(view.querySelector('[data-dnd-item=a]')!, pointer('pointerdown', 50, 15));
    on(window, pointer('pointermove', 350, 50));
    expect(useListDragStore.getState().target).toEqual({ listId: 'active', index: 0 });
    end();
    expect(useListDragStore.getState().active).toBeNull();
    on(window, pointer('pointerup', 350, 50));
    expect(onDrop).not.toHaveBeenCalled();
    expect(view.querySelector('.dnd-drag-source, .dnd-drop-target')).toBeNull();
  });

  it('a press on a button of an item, or a move of 2 px, starts nothing; the release after a drag swallows its click', () => {
    const onDrop = vi.fn();
    const view = mount(<Lists onDrop={onDrop} selected={[]} />);
    layoutLists(view);
    on(view.querySelector('[data-dnd-item=a] button')!, pointer('pointerdown', 190, 15));
    on(window, pointer('pointermove', 350, 50));
    expect(useListDragStore.getState().active).toBeNull();
    on(window, pointer('pointerup', 350, 50));
    on(view.querySelector('[data-dnd-item=a]')!, pointer('pointerdown', 50, 15));
    on(window, pointer('pointermove', 52, 15));
    expect(useListDragStore.getState().active).toBeNull();
    on(window, pointer('pointerup', 52, 15));

    const clicked = vi.fn();
    view.addEventListener('click', clicked);
    on(view.querySelector('[data-dnd-item=a]')!, pointer('pointerdown', 50, 15));
    on(window, pointer('pointermove', 350, 50));
    on(window, pointer('pointerup', 350, 50));
    on(view.querySelector('[data-dnd-list=active]')!, new MouseEvent('click', { bubbles: true, cancelable: true }));
    expect(clicked).not.toHaveBeenCalled();
    expect(onDrop).toHaveBeenCalledTimes(1);
  });
});

// ---- Five tabs of 100 px with a gap of 10 px along a bar at the top of the window.
function Tabs(props: { onReorder: (a: string, b: string) => void; onDropOutside?: (key: string) => void }) {
  const [bar, setBar] = useState<HTMLElement | null>(null);
  useDragReorder(bar, { onReorder: props.onReorder, onDropOutside: props.onDropOutside && ((key) => props.onDropOutside!(key)) });
  return (
    <div ref={setBar} data-testid="bar">
      {['t1', 't2', 't3', 't4', 't5'].map((k) => (
        <div key={k} data-dnd-item={k}>
          {k}
        </div>
      ))}
    </div>
  );
}
function layoutTabs(view: HTMLElement) {
  place(view.querySelector('[data-testid=bar]')!, 0, 0, 600, 40);
  view.querySelectorAll('[data-dnd-item]').forEach((tab, i) => place(tab, i * 110, 5, 100, 30));
  return (key: string) => view.querySelector<HTMLElement>(`[data-dnd-item=${key}]`)!;
}
// The third tab's centre is at 270; the fifth's at 490.
const dragThird = (tab: (k: string) => HTMLElement, toX: number, toY = 20) => {
  on(tab('t3'), pointer('pointerdown', 270, 20));
  on(window, pointer('pointermove', toX, toY));
};

describe('reordering along an axis', () => {
  it('the third of five tabs dragged past the centre of the fifth takes its place; the others slide back one slot', () => {
    const onReorder = vi.fn();
    const tab = layoutTabs(mount(<Tabs onReorder={onReorder} />));
    dragThird(tab, 270 + 225);
    expect(tab('t3').classList.contains('dnd-axis-dragged')).toBe(true);
    expect(document.body.classList.contains('dnd-axis-dragging')).toBe(true);
    expect([tab('t4').style.transform, tab('t5').style.transform, tab('t2').style.transform]).toEqual(['translateX(-110px)', 'translateX(-110px)', '']);
    on(window, pointer('pointerup', 270 + 225, 20));
    expect(onReorder).toHaveBeenCalledWith('t3', 't5');
    expect(tab('t4').style.transform).toBe('');
    expect(document.body.classList.contains('dnd-axis-dragging')).toBe(false);
  });

  it.each([
    ['moved back to its place', (tab: (k: string) => HTMLElement) => (on(window, pointer('pointermove', 280, 20)), on(window, pointer('pointerup', 280, 20)), tab)],
    ['cancelled by the system', () => (on(window, pointer('pointercancel', 495, 20)), on(window, pointer('pointerup', 495, 20)))],
    ['cancelled by Escape', () => (on(window, new KeyboardEvent('keydown', { key: 'Escape' })), on(window, pointer('pointerup', 495, 20)))],
  ])('a drag %s reorders nothing', (_name, end) => {
    const onReorder = vi.fn();
    const tab = layoutTabs(mount(<Tabs onReorder={onReorder} />));
    dragThird(tab, 495);
    end(tab);
    expect(onReorder).not.toHaveBeenCalled();
    expect(tab('t4').style.transform).toBe('');
  });

  it('with a drop-outside handler, 60 px below the bar shows a ghost; releasing in the window does nothing, outside it hands the tab over', () => {
    const onReorder = vi.fn();
    const onDropOutside = vi.fn();
    const tab = layoutTabs(mount(<Tabs onReorder={onReorder} onDropOutside={onDropOutside} />));
    dragThird(tab, 270, 100);
    const ghost = document.querySelector('[data-testid=dnd-axis-ghost]');
    expect(ghost).not.toBeNull();
    expect(ghost!.querySelector('[data-dnd-item]')).toBeNull();
    expect(tab('t3').style.visibility).toBe('hidden');
    on(window, pointer('pointerup', 270, 100));
    expect(document.querySelector('[data-testid=dnd-axis-ghost]')).toBeNull();
    expect([onDropOutside.mock.calls.length, onReorder.mock.calls.length]).toEqual([0, 0]);

    dragThird(tab, 270, 100);
    on(window, pointer('pointermove', 270, -30));
    on(window, pointer('pointerup', 270, -30));
    expect(onDropOutside).toHaveBeenCalledWith('t3');
    expect(tab('t3').style.visibility).toBe('');
  });

  it('without the handler the same move keeps reordering along the bar', () => {
    const onReorder = vi.fn();
    const tab = layoutTabs(mount(<Tabs onReorder={onReorder} />));
    dragThird(tab, 495, 100);
    expect(document.querySelector('[data-testid=dnd-axis-ghost]')).toBeNull();
    on(window, pointer('pointerup', 495, 100));
    expect(onReorder).toHaveBeenCalledWith('t3', 't5');
  });
});

describe('row-drag store', () => {
  it('an unchanged target or pointer leaves the state object as it was; a changed key replaces it', () => {
    const store = useRowDragStore;
    store.getState().startRowDrag('r1', 10, 10);
    store.getState().updateDropTarget({ hoveredRowId: 'r2', targetLevel: 1, dropType: 'level-1' });
    const before = store.getState();
    store.getState().updateDropTarget({ hoveredRowId: 'r2', targetLevel: 1, dropType: 'level-1', isForbidden: false });
    store.getState().updatePointer(10, 10);
    expect(store.getState()).toBe(before);
    store.getState().updatePointer(11, 10);
    expect(store.getState().mouseX).toBe(11);
    expect(store.getState().hoveredRowId).toBe('r2');
    store.getState().endDrag();
    expect(store.getState()).toMatchObject({ kind: null, activeRowId: null, hoveredRowId: null, dropType: null, dropEdge: 'none' });
  });
});
