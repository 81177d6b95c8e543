import type { CellTemplate } from './CellTemplate';
import { Muted } from './Muted';

/** A mailto link showing the address, or a muted "-". */
export const emailCellTemplate: CellTemplate = (value) => {
  if (value === null || value === undefined || value === '') return <Muted>-</Muted>;
  const address = String(value);
  return (
    <a href={`mailto:${address}`} className="text-sm text-primary hover:underline">
      {address}
    </a>
  );
};
