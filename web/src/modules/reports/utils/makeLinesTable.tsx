import type { ReactNode } from 'react';
import type { GroupWrap } from '../../print/utils/PreviewItem';

/** The wrap of a row group: one table with the class "lines" (and the extra one), the header first. */
export function makeLinesTable(extraClass = ''): GroupWrap {
  return (header: ReactNode, rows: ReactNode) => (
    <table className={extraClass ? `lines ${extraClass}` : 'lines'}>
      {header}
      <tbody>{rows}</tbody>
    </table>
  );
}
