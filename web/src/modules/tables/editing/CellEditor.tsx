import type { EntityRecord } from '../../../core/coreTypes';
import type { TableColumn } from '../columns/TableColumn';
import type { BarEditorProps } from './BarEditorProps';
import { BooleanCellEditor } from './BooleanCellEditor';
import { DateCellEditor } from './DateCellEditor';
import { DateTimeCellEditor } from './DateTimeCellEditor';
import { NumberCellEditor } from './NumberCellEditor';
import { RelationCellEditor } from './RelationCellEditor';
import { TextCellEditor } from './TextCellEditor';
import { TimeCellEditor } from './TimeCellEditor';

export interface CellEditorChoiceProps extends BarEditorProps {
  column: TableColumn;
  /** The record of the first selected cell and its key. */
  row?: EntityRecord;
  itemId?: string;
}

/** The editor of a column: its own, else a relation's combobox, else the one of its type. */
export function CellEditor(props: CellEditorChoiceProps) {
  const { column, row, itemId, ...editor } = props;
  if (column.cellEditor) {
    const Custom = column.cellEditor;
    return <Custom {...editor} row={row ?? {}} itemId={itemId ?? ''} />;
  }
  if (column.relation) return <RelationCellEditor column={column} {...editor} />;
  switch (column.type) {
    case 'boolean':
      return <BooleanCellEditor {...editor} />;
    case 'date':
      return <DateCellEditor {...editor} />;
    case 'datetime':
      return <DateTimeCellEditor {...editor} />;
    case 'time':
      return <TimeCellEditor {...editor} />;
    case 'number':
    case 'currency':
      return <NumberCellEditor {...editor} />;
    default:
      return <TextCellEditor {...editor} suggestionsProvider={column.suggestionsProvider} row={row} />;
  }
}
