import type { TableEditBridge } from './TableEditBridge';

/** The bridge of a table without cell editing. */
export const NO_EDIT_BRIDGE: TableEditBridge = Object.freeze({
  isOpen: false,
  apply: () => undefined,
  cancel: () => undefined,
  fill: () => undefined,
  startColumn: () => undefined,
});
