import type { GenericTableBodyProps } from './GenericTableBodyProps';
import { GenericTableRow } from './GenericTableRow';
import { rowPropsOf } from './rowPropsOf';
import { TableBodyFrame } from './TableBodyFrame';

/** The standard body: the rows of the virtual window between two spacers. */
export function GenericTableBody(props: GenericTableBodyProps) {
  return (
    <TableBodyFrame body={props}>
      {props.virtualItems.map((item) => {
        const row = props.rows[item.index];
        return row ? <GenericTableRow key={row.key} {...rowPropsOf(props, row, item.index)} /> : null;
      })}
    </TableBodyFrame>
  );
}
