// Marks table cells to flash: the generic table plays the flash and removes the attribute.
import type { CellFlash } from '../../../core/types/store';

export type { CellFlash } from '../../../core/types/store';

function escapeAttribute(value: string): string {
  return value.replace(/\\/g, '\\\\').replace(/"/g, '\\"');
}

/** Sets `data-ws-flash="true"` on every cell of those records whose `data-field` or `data-field-source` is a changed field. */
export function flashCells(flashes: readonly CellFlash[], root: ParentNode | null = typeof document === 'undefined' ? null : document): void {
  if (!root) return;
  for (const { id, fields } of flashes) {
    if (fields.length === 0) continue;
    const wanted = new Set(fields);
    for (const cell of root.querySelectorAll(`[data-item-id="${escapeAttribute(id)}"]`)) {
      const field = cell.getAttribute('data-field');
      const source = cell.getAttribute('data-field-source');
      if ((field !== null && wanted.has(field)) || (source !== null && wanted.has(source))) cell.setAttribute('data-ws-flash', 'true');
    }
  }
}
