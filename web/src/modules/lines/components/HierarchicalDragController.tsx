// The pointer side of a line table's drags: a press on a row's handle starts a row drag; while
// a drag runs (a row, or a card from a side panel) every pointer move, and once a frame a
// scroll, resolves the place under the pointer into the shared row-drag store, and the release
// drops. Only the pointer is written on a move whose target is unchanged: the target is
// resolved again only when the hovered row, the level zone or the edge changes. A pointer the
// system cancels, and Escape, drop nothing; the drag is always cleaned up, even when the drop
// fails.
import { useEffect, useRef } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { suppressNextClick } from '../../../kit/drag/suppressNextClick';
import { ROW_DRAG_KIND } from '../../../kit/drag/dragConstants';
import { NO_ROW_DROP, type RowDropFields, useRowDragStore } from '../../../kit/drag/useRowDragStore';
import type { HierarchyPolicy } from '../../../kit/lines/HierarchyPolicy';
import { lineTree } from '../utils/lineTree';
import type { DragSource, DropTarget, PolicyRef, ResolvedDrop, VisibleRow } from '../../../kit/lines/lineTreeTypes';

/** A release back on the dragged row this close to the press is a click on the handle. */
export const CLICK_TOLERANCE_PX = 4;
const GRID_SELECTOR = '[data-table-grid], .overflow-x-auto';

export interface ExternalDrop {
  kind: string;
  payload: unknown;
  target: DropTarget;
}

export interface HierarchicalDragControllerProps {
  rootEl: HTMLElement | null;
  /** The display list (every line of the tree) and its visible rows. */
  lines: readonly EntityRecord[];
  rows: readonly VisibleRow[];
  isFlatMode: boolean;
  policy?: HierarchyPolicy;
  expandedItems: ReadonlySet<string>;
  expand(id: string): void;
  onRowDrop(draggedId: string, parentId: string | null, insertIndex: number): void;
  onExternalDrop?(drop: ExternalDrop): void;
}

// Several line tables may be mounted; the one whose rows last gave the target owns it.
let targetOwner: symbol | null = null;
// The core holds one drag tree for the page: the table that set it last, with what it sent.
let treeSent: { owner: symbol; lines: readonly EntityRecord[]; rows: readonly VisibleRow[] } | null = null;

const TREE_FIELDS = ['Id', 'ParentId', 'Position', 'Level', 'Type'] as const;
const treeFieldsOf = (line: EntityRecord): EntityRecord => {
  const out: Record<string, unknown> = {};
  for (const field of TREE_FIELDS) if (field in line) out[field] = line[field];
  return out;
};

function fieldsOf(drop: ResolvedDrop): RowDropFields {
  return {
    hoveredRowId: drop.rowId,
    targetLevel: drop.level,
    targetParentId: drop.parentId,
    insertIndex: drop.insertIndex,
    dropType: drop.dropType,
    isClamped: drop.isClamped,
    isForbidden: drop.isForbidden,
    dropEdge: drop.dropEdge,
  };
}

export function HierarchicalDragController(props: HierarchicalDragControllerProps) {
  const latest = useRef(props);
  latest.current = props;
  const { rootEl } = props;
  const kind = useRowDragStore((s) => s.kind);

  // The display list's ids, and the cache of the last resolution (dropped when the rows change).
  const ids = useRef<{ lines: readonly EntityRecord[]; set: Set<string> } | null>(null);
  const lastResolution = useRef<{ key: string; rows: readonly VisibleRow[] } | null>(null);
  const idsOf = (lines: readonly EntityRecord[]) => {
    if (ids.current?.lines !== lines) ids.current = { lines, set: new Set(lines.map((l) => String(l.Id))) };
    return ids.current.set;
  };

  // A press on a row's handle.
  useEffect(() => {
    if (rootEl === null) return;
    const press = (event: PointerEvent) => {
      const p = latest.current;
      if (event.button !== 0 || p.isFlatMode || useRowDragStore.getState().kind !== null) return;
      const target = event.target instanceof Element ? event.target : null;
      const grid = rootEl.querySelector(GRID_SELECTOR);
      if (target === null || grid === null || !grid.contains(target) || target.closest('[data-dnd-handle]') === null) return;
      const id = target.closest<HTMLElement>('[data-row-id]')?.dataset.rowId ?? '';
      if (id === '') return;
      if (p.policy?.canDragRow) {
        const line = p.lines.find((l) => String(l.Id) === id);
        if (line === undefined || !p.policy.canDragRow(line)) return;
      }
      event.preventDefault();
      useRowDragStore.getState().startRowDrag(id, event.clientX, event.clientY);
    };
    rootEl.addEventListener('pointerdown', press, true);
    return () => rootEl.removeEventListener('pointerdown', press, true);
  }, [rootEl]);

  // The running drag.
  useEffect(() => {
    if (kind === null || rootEl === null) return;
    const me = Symbol('line table');
    const store = useRowDragStore;
    const start = store.getState();
    const origin = { x: start.mouseX, y: start.mouseY };
    const isRowDrag = kind === ROW_DRAG_KIND;
    const draggedRowEl = () =>
      isRowDrag ? [...rootEl.querySelectorAll<HTMLElement>('[data-row-id]')].find((el) => el.dataset.rowId === start.activeRowId) : undefined;
    let marked = draggedRowEl();
    marked?.classList.add('dnd-active');
    lastResolution.current = null;

    const write = (fields: Partial<RowDropFields>) => {
      targetOwner = me;
      store.getState().updateDropTarget(fields);
    };
    const clear = () => {
      lastResolution.current = null;
      if (targetOwner === me) store.getState().updateDropTarget(NO_ROW_DROP);
    };
    const source = (): DragSource =>
      isRowDrag ? { kind: ROW_DRAG_KIND, draggedId: store.getState().activeRowId ?? '' } : { kind, payload: store.getState().payload };
    const policyRef = (): PolicyRef | undefined => {
      const policy = latest.current.policy;
      if (!policy?.drop && policy?.maxDepth === undefined) return undefined;
      return { ...policy.drop, ...(policy.maxDepth !== undefined ? { maxDepth: policy.maxDepth } : {}) };
    };
    // The page's own rules (canDrop, canDropExternal), asked for each level the core offers.
    const hasPageRules = () => latest.current.policy?.canDrop !== undefined || latest.current.policy?.canDropExternal !== undefined;
    const lineById = (id: string | null) => (id === null ? null : (latest.current.lines.find((l) => String(l.Id) === id) ?? null));
    const pageAccepts = (parentId: string | null, level: number) => {
      const policy = latest.current.policy;
      const parent = lineById(parentId);
      if (isRowDrag) {
        const dragged = lineById(store.getState().activeRowId);
        return !policy?.canDrop || dragged === null || policy.canDrop(dragged, parent, level);
      }
      return !policy?.canDropExternal || policy.canDropExternal(kind, store.getState().payload, parent, level);
    };
    const withLevels = (levels: readonly number[] | undefined): PolicyRef | undefined => {
      const base = policyRef();
      return levels === undefined ? base : { ...base, levels };
    };
    const rowPolicy = (hoveredId: string): PolicyRef | undefined => {
      if (!hasPageRules()) return policyRef();
      const candidates = lineTree.rowDropCandidatesOnTree(hoveredId, source(), policyRef()) ?? [];
      return withLevels(candidates.filter((c) => pageAccepts(c.parentId, c.level)).map((c) => c.level));
    };
    // Resolves once per change of what decides the target; the same key writes nothing.
    const resolveOnce = (key: string, resolve: () => ResolvedDrop | null) => {
      const { lines, rows } = latest.current;
      if (lastResolution.current?.key === key && lastResolution.current.rows === rows) return;
      lastResolution.current = { key, rows };
      if (treeSent?.owner !== me || treeSent.lines !== lines || treeSent.rows !== rows) {
        lineTree.setLineDragTree(lines.map(treeFieldsOf), rows.map((r) => [String(r.item.Id), r.level] as const));
        treeSent = { owner: me, lines, rows };
      }
      const drop = resolve();
      if (drop !== null) write(fieldsOf(drop));
    };

    const resolve = () => {
      if (store.getState().kind === null) return;
      const p = latest.current;
      const { mouseX: x, mouseY: y } = store.getState();
      if (p.isFlatMode) return clear();
      const grid = rootEl.querySelector<HTMLElement>(GRID_SELECTOR);
      if (grid === null) return clear();
      const rowEl = document.elementFromPoint(x, y)?.closest<HTMLElement>('[data-row-id]');
      if (rowEl && grid.contains(rowEl)) {
        const hoveredId = rowEl.dataset.rowId ?? '';
        if (!idsOf(p.lines).has(hoveredId)) return;
        const table = grid.querySelector('table') ?? grid;
        const left = table.getBoundingClientRect().left;
        const level = lineTree.requestedLevelFromMouseX(x, left);
        resolveOnce(`row|${hoveredId}|${level}`, () => lineTree.resolveRowDropOnTree(hoveredId, x, left, source(), rowPolicy(hoveredId)));
        return;
      }
      const rect = grid.getBoundingClientRect();
      if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom) return clear();
      // In the order shown: the body draws its rows in an order of its own.
      const rendered = [...grid.querySelectorAll<HTMLElement>('tbody tr[data-row-id]')].sort((a, b) => Number(a.dataset.index) - Number(b.dataset.index));
      let edge: 'start' | 'end' | 'empty';
      let anchor: string | null = null;
      if (rendered.length === 0) edge = 'empty';
      else if (y < rendered[0]!.getBoundingClientRect().top) {
        edge = 'start';
        anchor = rendered[0]!.dataset.rowId ?? null;
      } else if (y > rendered[rendered.length - 1]!.getBoundingClientRect().bottom) {
        edge = 'end';
        anchor = rendered[rendered.length - 1]!.dataset.rowId ?? null;
      } else return clear();
      resolveOnce(`edge|${edge}|${anchor ?? ''}`, () =>
        lineTree.resolveEdgeDropOnTree(edge, anchor, source(), withLevels(pageAccepts(null, 0) ? undefined : [])),
      );
    };

    // Rows scrolled under the pointer are resolved once, in the frame's animation callbacks, and
    // not at all when a pointer move of the same frame resolved after the scroll: each
    // resolution looks up the element under the pointer, which lays out the scrolled rows.
    let scrolled = false;
    let scrollFrame: number | null = null;
    const resolveScrolled = () => {
      scrollFrame = null;
      if (!scrolled) return;
      scrolled = false;
      resolve();
    };
    const scroll = () => {
      scrolled = true;
      if (scrollFrame === null) scrollFrame = requestAnimationFrame(resolveScrolled);
    };

    const move = (event: PointerEvent) => {
      store.getState().updatePointer(event.clientX, event.clientY);
      scrolled = false;
      resolve();
    };

    const dropRow = (event: PointerEvent) => {
      const p = latest.current;
      const s = store.getState();
      const draggedId = s.activeRowId;
      if (draggedId === null || s.hoveredRowId === null || s.isForbidden || s.dropType === 'forbidden') return;
      const dragged = p.lines.find((l) => String(l.Id) === draggedId);
      if (dragged === undefined) return;
      const backOnItself =
        s.hoveredRowId === draggedId && Math.abs(event.clientX - origin.x) <= CLICK_TOLERANCE_PX && Math.abs(event.clientY - origin.y) <= CLICK_TOLERANCE_PX;
      if (backOnItself) return;
      const parentOf = (line: EntityRecord) => (typeof line.ParentId === 'string' && line.ParentId !== '' ? line.ParentId : null);
      const storedLevel = typeof dragged.Level === 'number' ? dragged.Level : 0;
      if (s.hoveredRowId === draggedId && s.targetLevel === storedLevel && s.targetParentId === parentOf(dragged)) return;
      if (s.targetParentId !== null && !p.expandedItems.has(s.targetParentId)) p.expand(s.targetParentId);
      p.onRowDrop(draggedId, s.targetParentId, s.insertIndex);
    };
    const dropExternal = () => {
      const p = latest.current;
      const s = store.getState();
      if (s.kind === null || (s.hoveredRowId === null && s.dropEdge !== 'empty') || s.isForbidden || s.dropType === 'forbidden') return;
      if (s.payload === null || s.payload === undefined) return;
      if (s.targetParentId !== null && !p.expandedItems.has(s.targetParentId)) p.expand(s.targetParentId);
      p.onExternalDrop?.({
        kind: s.kind,
        payload: s.payload,
        target: { rowId: s.hoveredRowId, level: s.targetLevel, parentId: s.targetParentId, insertIndex: s.insertIndex },
      });
    };

    const release = (event: PointerEvent) => {
      // Another line table may have ended the drag already on this same release.
      if (store.getState().kind === null) return;
      store.getState().updatePointer(event.clientX, event.clientY);
      scrolled = false;
      resolve();
      // The table under the pointer drops; released over none, any table ends the drag.
      if (targetOwner !== null && targetOwner !== me) return;
      try {
        if (targetOwner !== me) return;
        if (isRowDrag) {
          if (idsOf(latest.current.lines).has(store.getState().activeRowId ?? '')) dropRow(event);
        } else dropExternal();
      } catch (error) {
        console.warn('[lines] drop not applied:', error);
      } finally {
        suppressNextClick();
        end();
      }
    };
    const end = () => {
      if (targetOwner === me) targetOwner = null;
      store.getState().endDrag();
    };
    const key = (event: KeyboardEvent) => {
      if (event.key === 'Escape') end();
    };

    window.addEventListener('pointermove', move, true);
    window.addEventListener('pointerup', release, true);
    window.addEventListener('pointercancel', end, true);
    window.addEventListener('keydown', key, true);
    rootEl.addEventListener('scroll', scroll, { capture: true, passive: true });
    resolve();
    return () => {
      window.removeEventListener('pointermove', move, true);
      window.removeEventListener('pointerup', release, true);
      window.removeEventListener('pointercancel', end, true);
      window.removeEventListener('keydown', key, true);
      rootEl.removeEventListener('scroll', scroll, { capture: true });
      if (scrollFrame !== null) cancelAnimationFrame(scrollFrame);
      marked?.classList.remove('dnd-active');
      marked = undefined;
      if (targetOwner === me) targetOwner = null;
      if (treeSent?.owner === me) {
        treeSent = null;
        lineTree.clearLineDragTree();
      }
    };
  }, [kind, rootEl]);

  return null;
}
