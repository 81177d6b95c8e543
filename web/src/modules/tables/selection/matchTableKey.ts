import type { TableKeyAction } from './TableKeyAction';
import type { TableMode } from './TableMode';

export interface TableKeyPress {
  key: string;
  /** The physical key ("Digit1", "Numpad1"): what Ctrl+1 is recognised by on any layout. */
  code: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

export interface TableKeyContext {
  mode: TableMode;
  editOpen: boolean;
  hasContainer: boolean;
  canAddMany: boolean;
  canOpen: boolean;
}

const DIGIT = /^(?:Digit|Numpad)([1-9])$/;

/** The first binding of the table's key map that the press matches, or null. */
export function matchTableKey(press: TableKeyPress, context: TableKeyContext): TableKeyAction | null {
  const command = press.ctrlKey || press.metaKey;
  const key = press.key;
  if (key === 'Tab' && !command && context.hasContainer) return { name: 'TOGGLE_MODE' };
  if (key === 'Tab' && command && context.mode === 'cells' && context.editOpen) return { name: 'APPLY_EDIT_TAB', backwards: press.shiftKey };
  if (command && (key === 's' || key === 'S')) return { name: 'SAVE' };
  if (command && (key === ' ' || press.code === 'Space')) return { name: 'ADD' };
  const digit = DIGIT.exec(press.code);
  if (command && digit && context.canAddMany) return { name: 'ADD_MANY', count: Number(digit[1]) };
  if (key === 'Escape' && context.mode === 'rows') return { name: 'CLEAR_SELECTION' };
  if (key === 'Delete' && context.mode === 'rows') return { name: 'DELETE' };
  if (key === 'Enter' && context.mode === 'rows' && context.canOpen) return { name: 'OPEN_SELECTED' };
  if (key === 'Enter' && context.mode === 'cells' && context.editOpen) return { name: 'APPLY_EDIT', backwards: press.shiftKey };
  if (key === 'Escape' && context.mode === 'cells' && context.editOpen) return { name: 'CANCEL_EDIT' };
  if (command && (key === 'c' || key === 'C')) return { name: 'COPY' };
  return null;
}
