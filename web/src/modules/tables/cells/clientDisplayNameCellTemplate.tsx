import type { CellTemplate } from './CellTemplate';
import { ClientDisplayName } from './ClientDisplayName';

/** On a row that is a client: its display name in bold. */
export const clientDisplayNameCellTemplate: CellTemplate = (_value, record) => (
  <span className="font-bold">
    <ClientDisplayName client={record} />
  </span>
);
