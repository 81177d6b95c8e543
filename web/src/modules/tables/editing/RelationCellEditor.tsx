import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import type { TableColumn } from '../columns/TableColumn';
import type { BarEditorProps } from './BarEditorProps';

/** The store-bound combobox of a relation column, on its related records' store. */
export function RelationCellEditor({ column, value, onChange, readOnly }: BarEditorProps & { column: TableColumn }) {
  const relation = column.relation!;
  const store = relation.targetStore ?? column.relationWatch?.chain[0]?.store;
  return (
    <SmartCombobox
      storeName={store}
      value={value}
      onChange={onChange}
      readOnly={readOnly}
      queryConditions={relation.queryConditions}
      labelField={relation.labelField}
      searchFields={relation.searchFieldName ? [relation.searchFieldName] : undefined}
      maxPreloadItems={relation.maxPreloadItems}
      inputSize="xs"
      className="min-w-0 flex-1"
    />
  );
}
