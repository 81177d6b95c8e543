import type { CellTemplate } from './CellTemplate';
import { Muted } from './Muted';

/** A code or phone number in small monospace, or a muted "-". */
export const codeCellTemplate: CellTemplate = (value) => {
  if (value === null || value === undefined || value === '') return <Muted>-</Muted>;
  return <span className="font-mono text-sm">{String(value)}</span>;
};
