import type { CellTemplate } from './CellTemplate';
import { ClientNameCell } from './ClientNameCell';

/** A cell showing the display name of the client whose id is the row's `fieldKey`. */
export function makeClientDisplayNameCellTemplate(fieldKey: string): CellTemplate {
  return (_value, record) => <ClientNameCell clientId={record[fieldKey] as string | null | undefined} />;
}
