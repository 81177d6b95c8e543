// The one drag between lists of the page: what is dragged, from which list widget (its root
// element decides which widget reacts), where it would land, and the pointer.
import { createStore } from '../../utils/createStore';

export interface ListDragActive {
  rootEl: HTMLElement;
  sourceListId: string;
  itemKeys: string[];
  primaryKey: string;
}

export interface ListDragTarget {
  listId: string;
  index: number;
}

export interface ListDragState {
  active: ListDragActive | null;
  target: ListDragTarget | null;
  mouseX: number;
  mouseY: number;
  startDrag(active: ListDragActive, x: number, y: number): void;
  setPointer(x: number, y: number): void;
  setTarget(target: ListDragTarget | null): void;
  endDrag(): void;
}

export const useListDragStore = createStore<ListDragState>(({ getState: get, setState: set }) => ({
  active: null,
  target: null,
  mouseX: 0,
  mouseY: 0,
  startDrag: (active, x, y) => set({ active, target: null, mouseX: x, mouseY: y }),
  setPointer(x, y) {
    const s = get();
    if (s.mouseX !== x || s.mouseY !== y) set({ mouseX: x, mouseY: y });
  },
  setTarget(target) {
    const current = get().target;
    if (current === target) return;
    if (current !== null && target !== null && current.listId === target.listId && current.index === target.index) return;
    set({ target });
  },
  endDrag() {
    const s = get();
    if (s.active !== null || s.target !== null) set({ active: null, target: null });
  },
}));
