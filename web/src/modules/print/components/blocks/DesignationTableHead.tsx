import type { HTMLAttributes } from 'react';

/** The head of a line table that shows designations only. */
export function DesignationTableHead(props: HTMLAttributes<HTMLTableSectionElement>) {
  return (
    <>
      <colgroup>
        <col className="col-Designation" />
      </colgroup>
      <thead {...props}>
        <tr>
          <th className="col-Designation">Désignation</th>
        </tr>
      </thead>
    </>
  );
}
