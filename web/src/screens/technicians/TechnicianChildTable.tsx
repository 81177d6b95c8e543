import { useCallback, useMemo } from 'react';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { TECHNICIAN_CHILD_CATALOGUES } from './technicianChildCatalogues';

export interface TechnicianChildTableProps {
  entity: keyof typeof TECHNICIAN_CHILD_CATALOGUES;
  technicianId: string;
  title: string;
  /** Rows can be made and crossed out; the rights table only edits. */
  editableRows?: boolean;
  /** Fields a new row starts with besides its technician. */
  defaults?: Record<string, unknown>;
}

/** A technician's rows of one kind, edited in place and saved with the technician. */
export function TechnicianChildTable({ entity, technicianId, title, editableRows = true, defaults }: TechnicianChildTableProps) {
  const readOnly = useSheetReadOnly();
  const source = useMemo(() => ({ type: 'cache' as const, matchesScope: { TechnicianId: technicianId } }), [technicianId]);
  const list = useListPage({ entityEndpoint: entity, enableLocalEditing: true, source, customCatalog: TECHNICIAN_CHILD_CATALOGUES[entity] });
  const { handleCreateItem } = list;
  const defaultsText = JSON.stringify(defaults ?? {});
  const onCreateItem = useCallback(
    (values: Record<string, unknown>) => handleCreateItem?.({ ...values, ...(JSON.parse(defaultsText) as Record<string, unknown>), TechnicianId: technicianId }) ?? null,
    [handleCreateItem, technicianId, defaultsText],
  );
  const columns = useMemo(() => (readOnly ? list.columns.map((c) => ({ ...c, editable: false })) : list.columns), [readOnly, list.columns]);
  const rowsEditable = editableRows && !readOnly;
  return (
    <div className="flex h-full min-h-0 flex-col p-2" data-technician-table={entity}>
      <GenericTable
        {...listTableProps(list, rowsEditable)}
        columns={columns}
        onCreateItem={rowsEditable ? onCreateItem : undefined}
        sectionTitle={title}
        compact
      />
    </div>
  );
}
