// The one drag into a table tree of the page: a row of the table ("row") or a card from a side
// panel (its kind and record), where it would land, and the pointer. A pointer move writes only
// the pointer; a target write changes the state only when one of its values differs, so an
// unchanged target re-renders nothing.
import { createStore } from '../../utils/createStore';
import { ROW_DRAG_KIND } from './dragConstants';

export type RowDropType = 'level-0' | 'level-1' | 'level-2' | 'level-3' | 'forbidden';
export type RowDropEdge = 'none' | 'start' | 'end' | 'empty';

export interface RowDropFields {
  hoveredRowId: string | null;
  targetLevel: number;
  targetParentId: string | null;
  insertIndex: number;
  dropType: RowDropType | null;
  isClamped: boolean;
  isForbidden: boolean;
  dropEdge: RowDropEdge;
}

/** No drop target: what a drag starts with and what a row that loses the target writes. */
export const NO_ROW_DROP: Readonly<RowDropFields> = {
  hoveredRowId: null,
  targetLevel: 0,
  targetParentId: null,
  insertIndex: 0,
  dropType: null,
  isClamped: false,
  isForbidden: false,
  dropEdge: 'none',
};

export interface RowDragState extends RowDropFields {
  kind: string | null;
  activeRowId: string | null;
  payload: unknown;
  mouseX: number;
  mouseY: number;
  startRowDrag(rowId: string, x: number, y: number): void;
  startExternalDrag(kind: string, payload: unknown, x: number, y: number): void;
  updateDropTarget(fields: Partial<RowDropFields>): void;
  updatePointer(x: number, y: number): void;
  endDrag(): void;
}

const IDLE = {
  kind: null,
  activeRowId: null,
  payload: null,
  ...NO_ROW_DROP,
  mouseX: 0,
  mouseY: 0,
} as const satisfies Omit<RowDragState, keyof RowDragOps>;

type RowDragOps = Pick<RowDragState, 'startRowDrag' | 'startExternalDrag' | 'updateDropTarget' | 'updatePointer' | 'endDrag'>;

export const useRowDragStore = createStore<RowDragState>(({ getState: get, setState: set }) => ({
  ...IDLE,
  startRowDrag: (rowId, x, y) => set({ ...IDLE, kind: ROW_DRAG_KIND, activeRowId: rowId, mouseX: x, mouseY: y }),
  startExternalDrag: (kind, payload, x, y) => set({ ...IDLE, kind, payload, mouseX: x, mouseY: y }),
  updateDropTarget(fields) {
    const state = get() as unknown as Record<string, unknown>;
    const changed: Record<string, unknown> = {};
    let any = false;
    for (const [key, value] of Object.entries(fields)) {
      if (value === undefined || Object.is(state[key], value)) continue;
      changed[key] = value;
      any = true;
    }
    if (any) set(changed as Partial<RowDragState>);
  },
  updatePointer(x, y) {
    const s = get();
    if (s.mouseX !== x || s.mouseY !== y) set({ mouseX: x, mouseY: y });
  },
  endDrag() {
    const s = get() as unknown as Record<string, unknown>;
    if (Object.entries(IDLE).some(([key, value]) => !Object.is(s[key], value))) set({ ...IDLE });
  },
}));
