/** Where a tab is asked to go. "auto" is a tab dropped outside its window. */
export type MoveTarget =
  | { kind: 'main' }
  | { kind: 'detached'; index: number }
  | { kind: 'new' }
  | { kind: 'auto' };

/** A screen position in physical pixels. */
export interface ScreenPoint {
  x: number;
  y: number;
}
