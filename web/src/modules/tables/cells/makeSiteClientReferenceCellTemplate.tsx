import type { CellTemplate } from './CellTemplate';
import { SiteClientClientCell } from './SiteClientClientCell';

/** A cell showing the client's reference of the link whose id is the row's `fieldKey`. */
export function makeSiteClientReferenceCellTemplate(fieldKey: string): CellTemplate {
  return (_value, record) => (
    <SiteClientClientCell siteClientId={record[fieldKey] as string | null | undefined} mode="reference" />
  );
}
