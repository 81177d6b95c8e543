import type { CellTemplate } from './CellTemplate';

/** The stored value as text; nothing when empty. */
export const rawTextCellTemplate: CellTemplate = (value) => (value === null || value === undefined ? null : String(value));
