// The line-tree operations of the core, typed: drop resolution, moves, insertions, cascading
// deletion marks, displayed numbers and the document-line policy. A drop or insertion that
// cannot make an order key throws a CoreError: callers clean their drag state in `finally`.
import type { DragSource, DropTarget, PolicyRef, TreeLine, VisibleRow } from '../../../core/types/lines';
import * as coreOps from '../../../core/ops.generated';

export const lineTree = {
  collectDescendants: (lines: readonly TreeLine[], id: string) => coreOps.collectDescendants(lines, id),
  depthOf: (lines: readonly TreeLine[], id: string) => coreOps.depthOf(lines, id),
  isOwnDescendant: (lines: readonly TreeLine[], draggedId: string, rowId: string) =>
    coreOps.isOwnDescendant(lines, draggedId, rowId),
  getDropContext: (rows: readonly VisibleRow[], hoveredId: string, draggedId: string | null) =>
    coreOps.getDropContext(rows, hoveredId, draggedId),
  requestedLevelFromMouseX: (pointerX: number, tableLeft: number) =>
    coreOps.requestedLevelFromMouseX(pointerX, tableLeft),
  getAllowedLevels: (prev: number | null, next: number | null) => coreOps.getAllowedLevels(prev, next),
  pickNearestAllowed: (requested: number, allowed: readonly number[]) =>
    coreOps.pickNearestAllowed(requested, allowed),
  findTargetParent: (lines: readonly TreeLine[], level: number, prev: VisibleRow | null, hovered: TreeLine | null) =>
    coreOps.findTargetParent(lines, level, prev, hovered),
  findInsertIndex: (
    rows: readonly VisibleRow[],
    level: number,
    parentId: string | null,
    hoveredId: string,
    draggedId: string | null,
    lines: readonly TreeLine[],
  ) => coreOps.findInsertIndex(rows, level, parentId, hoveredId, draggedId, lines),
  /** The writes of a move: nothing when the line already sits there. */
  applyDrop: (lines: readonly TreeLine[], draggedId: string, parentId: string | null, insertIndex: number) =>
    coreOps.applyDrop(lines, draggedId, parentId, insertIndex),
  dropTypeForLevel: (level: number) => coreOps.dropTypeForLevel(level),
  /** The target under the pointer over a row; null when the row is not displayed. */
  resolveRowDrop: (
    lines: readonly TreeLine[],
    rows: readonly VisibleRow[],
    hoveredId: string,
    pointerX: number,
    tableLeft: number,
    drag: DragSource,
    policy?: PolicyRef,
  ) => coreOps.resolveRowDrop(lines, rows, hoveredId, pointerX, tableLeft, drag, policy ?? null),
  resolveEdgeDrop: (
    lines: readonly TreeLine[],
    edge: 'start' | 'end' | 'empty',
    anchorId: string | null,
    drag: DragSource,
    policy?: PolicyRef,
  ) => coreOps.resolveEdgeDrop(lines, edge, anchorId, drag, policy ?? null),
  /**
   * The tree a drag resolves against from now on: the lines (their tree fields are enough) and
   * the visible rows as [id, displayed level]. Each pointer move then sends only the hovered row.
   */
  setLineDragTree: (lines: readonly TreeLine[], rows: readonly (readonly [string, number])[]) => coreOps.setLineDragTree(lines, rows),
  clearLineDragTree: () => coreOps.clearLineDragTree(),
  resolveRowDropOnTree: (hoveredId: string, pointerX: number, tableLeft: number, drag: DragSource, policy?: PolicyRef) =>
    coreOps.resolveRowDropOnTree(hoveredId, pointerX, tableLeft, drag, policy ?? null),
  /** The levels (with their parents) a drop over the row may take, before the page's own rules choose. */
  rowDropCandidatesOnTree: (hoveredId: string, drag: DragSource, policy?: PolicyRef) =>
    coreOps.rowDropCandidatesOnTree(hoveredId, drag, policy ?? null),
  resolveEdgeDropOnTree: (edge: 'start' | 'end' | 'empty', anchorId: string | null, drag: DragSource, policy?: PolicyRef) =>
    coreOps.resolveEdgeDropOnTree(edge, anchorId, drag, policy ?? null),
  dropItemAtTarget: (lines: readonly TreeLine[], fields: Record<string, unknown>, target: DropTarget) =>
    coreOps.dropItemAtTarget(lines, fields, target),
  addLine: (lines: readonly TreeLine[], fields: Record<string, unknown>, selectedId: string | null) =>
    coreOps.addLine(lines, fields, selectedId),
  /** The line and its descendants, breadth first: what a cascading deletion mark takes. */
  subtreeIds: (lines: readonly TreeLine[], id: string) => coreOps.subtreeIds(lines, id),
  /** Marks the line and its subtree for deletion in the line store; answers the ids marked. */
  markForDeletionCascade: (endpoint: string, id: string) => coreOps.markForDeletionCascade(endpoint, id),
  unmarkForDeletionCascade: (endpoint: string, id: string) => coreOps.unmarkForDeletionCascade(endpoint, id),
  /** Every line number of a document ({QuotationId: id}), computed once per change of the store. */
  lineNumbers: (endpoint: string, scope: Record<string, unknown>) =>
    coreOps.lineNumbers(endpoint, scope),
  /** One line's number; null while the line is not in the store's cache. */
  lineNumber: (endpoint: string, scope: Record<string, unknown>, lineId: string) =>
    coreOps.lineNumber(endpoint, scope, lineId),
  /** The composite colour of the lines under a composite line, by id. */
  lineTreeRowClasses: (lines: readonly TreeLine[]) => coreOps.lineTreeRowClasses(lines),
  visibleLineRows: (lines: readonly TreeLine[], expandedIds: readonly string[]) =>
    coreOps.visibleLineRows(lines, expandedIds),
};
