// Moving items between lists with the pointer: a press on an item of a list inside the root
// becomes a drag after a few pixels, the list under the pointer is highlighted and scrolled at
// its edges, and the release hands the keys and the place to `onDrop`. Escape, and a pointer
// the system cancels, end the drag without a drop.
import { useEffect, useRef } from 'react';
import { createEdgeAutoScroller } from './createEdgeAutoScroller';
import { LIST_ACTIVATION_DISTANCE } from './dragConstants';
import { isInteractiveDragTarget } from './isInteractiveDragTarget';
import { startPointerDrag } from './startPointerDrag';
import { suppressNextClick } from './suppressNextClick';
import { type ListDragTarget, useListDragStore } from './useListDragStore';

export interface ListDrop {
  itemKeys: string[];
  sourceListId: string;
  targetListId: string;
  targetIndex: number;
}

export interface ListDragDropOptions {
  rootEl: HTMLElement | null;
  onDrop(drop: ListDrop): void;
  /** The keys to move when `key` of `listId` is pressed (the selection). */
  getDragKeys?(key: string, listId: string): string[];
  activationDistance?: number;
}

const SOURCE_CLASS = 'dnd-drag-source';
const TARGET_CLASS = 'dnd-drop-target';

const cssEscape = (text: string) => (typeof CSS !== 'undefined' && CSS.escape ? CSS.escape(text) : text.replace(/["\\]/g, '\\$&'));

/** The list element of `listId` inside the root. */
function findList(root: HTMLElement, listId: string): HTMLElement | null {
  return root.querySelector<HTMLElement>(`[data-dnd-list="${cssEscape(listId)}"]`);
}

/** The items of a list, not those of lists nested in it. */
function listItems(list: HTMLElement): HTMLElement[] {
  return [...list.querySelectorAll<HTMLElement>('[data-dnd-item]')].filter((item) => item.closest('[data-dnd-list]') === list);
}

/** The list under a point inside the root, and the index its items give the pointer. */
function targetAt(root: HTMLElement, x: number, y: number): { list: HTMLElement; target: ListDragTarget } | null {
  const el = document.elementFromPoint(x, y);
  const list = el?.closest<HTMLElement>('[data-dnd-list]') ?? null;
  if (list === null || !root.contains(list)) return null;
  let index = 0;
  for (const item of listItems(list)) {
    const r = item.getBoundingClientRect();
    if (r.top + r.height / 2 < y) index += 1;
  }
  return { list, target: { listId: list.dataset.dndList ?? '', index } };
}

export function useListDragDrop({ rootEl, onDrop, getDragKeys, activationDistance = LIST_ACTIVATION_DISTANCE }: ListDragDropOptions): void {
  const latest = useRef({ onDrop, getDragKeys, activationDistance });
  latest.current = { onDrop, getDragKeys, activationDistance };

  // The press that may become a drag.
  useEffect(() => {
    if (rootEl === null) return;
    let waiting: (() => void) | null = null;
    const press = (event: PointerEvent) => {
      if (event.button !== 0) return;
      const target = event.target instanceof Element ? event.target : null;
      const item = target?.closest<HTMLElement>('[data-dnd-item]') ?? null;
      const list = item?.closest<HTMLElement>('[data-dnd-list]') ?? null;
      if (item === null || list === null || !rootEl.contains(list)) return;
      if (isInteractiveDragTarget(target, item)) return;
      event.preventDefault();
      const key = item.dataset.dndItem ?? '';
      const listId = list.dataset.dndList ?? '';
      waiting?.();
      waiting = startPointerDrag(event, {
        distance: latest.current.activationDistance,
        onActivate(move) {
          waiting = null;
          const selected = latest.current.getDragKeys?.(key, listId) ?? [];
          const itemKeys = selected.includes(key) ? selected : [key];
          useListDragStore.getState().startDrag({ rootEl, sourceListId: listId, itemKeys, primaryKey: key }, move.clientX, move.clientY);
        },
      });
    };
    rootEl.addEventListener('pointerdown', press);
    return () => {
      rootEl.removeEventListener('pointerdown', press);
      waiting?.();
    };
  }, [rootEl]);

  // The running drag of this root, from its start to its end however it ends.
  const active = useListDragStore((s) => (s.active !== null && s.active.rootEl === rootEl ? s.active : null));
  useEffect(() => {
    if (active === null || rootEl === null) return;
    const store = useListDragStore;
    const scroller = createEdgeAutoScroller();
    let highlighted: HTMLElement | null = null;
    const sources = new Set(active.itemKeys);
    const sourceList = findList(rootEl, active.sourceListId);
    const marked = sourceList ? listItems(sourceList).filter((item) => sources.has(item.dataset.dndItem ?? '')) : [];
    for (const item of marked) item.classList.add(SOURCE_CLASS);

    const highlight = (list: HTMLElement | null) => {
      if (highlighted === list) return;
      highlighted?.classList.remove(TARGET_CLASS);
      highlighted = list;
      list?.classList.add(TARGET_CLASS);
    };
    const resolve = () => {
      const { mouseX, mouseY } = store.getState();
      const found = targetAt(rootEl, mouseX, mouseY);
      highlight(found?.list ?? null);
      store.getState().setTarget(found?.target ?? null);
      scroller.update(found?.list ?? null, mouseY);
    };
    const move = (event: PointerEvent) => {
      store.getState().setPointer(event.clientX, event.clientY);
      resolve();
    };
    const release = (event: PointerEvent) => {
      store.getState().setPointer(event.clientX, event.clientY);
      resolve();
      const { target } = store.getState();
      try {
        if (target !== null)
          latest.current.onDrop({ itemKeys: active.itemKeys, sourceListId: active.sourceListId, targetListId: target.listId, targetIndex: target.index });
      } finally {
        suppressNextClick();
        store.getState().endDrag();
      }
    };
    // A pointer taken away by the system (a gesture, a lost window) drops nothing.
    const cancel = () => store.getState().endDrag();
    const key = (event: KeyboardEvent) => {
      if (event.key === 'Escape') store.getState().endDrag();
    };
    window.addEventListener('pointermove', move, true);
    window.addEventListener('pointerup', release, true);
    window.addEventListener('pointercancel', cancel, true);
    window.addEventListener('keydown', key, true);
    rootEl.addEventListener('scroll', resolve, true);
    resolve();
    return () => {
      window.removeEventListener('pointermove', move, true);
      window.removeEventListener('pointerup', release, true);
      window.removeEventListener('pointercancel', cancel, true);
      window.removeEventListener('keydown', key, true);
      rootEl.removeEventListener('scroll', resolve, true);
      scroller.stop();
      highlight(null);
      for (const item of marked) item.classList.remove(SOURCE_CLASS);
    };
  }, [active, rootEl]);

  // A root that goes away takes its drag with it.
  useEffect(() => {
    if (rootEl === null) return;
    return () => {
      if (useListDragStore.getState().active?.rootEl === rootEl) useListDragStore.getState().endDrag();
    };
  }, [rootEl]);
}
