// The shapes the core's line-tree operations take and answer.
export type {
  DragSource,
  DropCandidate,
  DropOutcome,
  DropTarget,
  Insertion,
  LineUpdate,
  PolicyRef,
  ResolvedDrop,
  TreeLine,
  VisibleRow,
} from '../../core/types/lines';
