// The table of a checks tree: outline number, kind and label of each row; family rows bold,
// category rows medium, check rows in the information colour. Only check rows move, and only
// onto a category row; only their label is edited.
import { FolderTree, ListChecks, Tag } from 'lucide-react';
import { type ReactNode, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import type { ExternalDrop } from '../../lines/components/HierarchicalDragController';
import { HierarchicalGenericTable } from '../../lines/components/HierarchicalGenericTable';
import type { HierarchyPolicy } from '../../../kit/lines/HierarchyPolicy';
import type { TableExtraAction, TableSelectionChange } from '../../tables/components/GenericTableProps';
import type { TableColumn } from '../../tables/columns/TableColumn';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import type { CheckTreeEditing } from '../hooks/useCheckTreeEditing';
import type { CheckTreeEntity } from '../utils/CheckTreeEntity';
import type { CheckTreeNode } from '../utils/CheckTreeNode';
import * as coreOps from '../../../core/ops.generated';

export interface CheckTreeTableProps {
  entity: CheckTreeEntity;
  nodes: readonly CheckTreeNode[];
  editing: CheckTreeEditing;
  title: string;
  /** 3 on the catalogue (family, category, check), 2 on an intervention type. */
  levels: 2 | 3;
  extraActions?: (change: TableSelectionChange) => readonly TableExtraAction[];
  onSelectionChange?: (selected: ReadonlySet<string>) => void;
  focusRowRequest?: { rowId: string; tick: number } | null;
  /** The table's own save and revert buttons (the catalogue page). */
  withSaveButtons?: boolean;
  filterSpecs?: readonly FilterSpec[];
  activeFilters?: readonly ActiveFilter[];
  onFilterChange?: (filters: ActiveFilter[]) => void;
  /** Cards of the catalogue panel dropped on the tree. */
  canDropExternal?: HierarchyPolicy['canDropExternal'];
  onExternalDrop?: (drop: ExternalDrop) => void;
  readOnly?: boolean;
  sectionIcon?: ReactNode;
}

const ROW_TYPES = {
  family: { Icon: FolderTree, bold: true },
  category: { Icon: Tag, colorClass: 'font-medium' },
  check: { Icon: ListChecks, colorClass: 'text-info' },
};

export function CheckTreeTable(props: CheckTreeTableProps) {
  const { entity, nodes, editing, levels, readOnly = false } = props;
  const { t } = useTranslation('controlTypesPage');
  const fieldLabel = useFieldLabeler(entity.checkStore);
  const numbers = useMemo(() => coreOps.computeLineNumbers(nodes), [nodes]);
  const columns = useMemo<TableColumn[]>(
    () => [
      { key: 'Position', header: fieldLabel('Position'), width: '120px', align: 'center', sortable: false, editable: false, render: (_v, r) => <span className="tabular-nums">{numbers[String(r.Id)] ?? ''}</span> },
      { key: 'Type', header: t('columns.type'), width: '140px', sortable: false, editable: false, render: (v) => t(`kinds.${String(v)}`) },
      { key: 'Label', header: t('columns.label'), width: '700px', type: 'text', sortable: false, editable: readOnly ? false : (r: EntityRecord) => r.Type === 'check' },
    ],
    [fieldLabel, t, numbers, readOnly],
  );
  const policy = useMemo<HierarchyPolicy>(
    () => ({
      rowTypes: ROW_TYPES,
      maxDepth: levels,
      canDragRow: (line) => !readOnly && line.Type === 'check',
      canDrop: (_line, parent) => parent?.Type === 'category',
      canDropExternal: props.canDropExternal,
    }),
    [levels, readOnly, props.canDropExternal],
  );
  return (
    <HierarchicalGenericTable
      data={nodes as unknown as EntityRecord[]}
      columns={columns}
      keyExtractor={(r) => String(r.Id)}
      policy={policy}
      externalFiltering
      compact
      entityName={entity.checkStore}
      sectionTitle={props.title}
      sectionIcon={props.sectionIcon}
      onUpdateItem={editing.onUpdateItem}
      onUpdateItemsBatch={editing.onUpdateItemsBatch}
      onMarkForDeletion={readOnly ? undefined : editing.onMarkForDeletion}
      onUnmarkForDeletion={readOnly ? undefined : editing.onUnmarkForDeletion}
      isMarkedForDeletion={editing.isMarkedForDeletion}
      isCreatedItem={editing.isCreatedItem}
      isCellModified={editing.isCellModified}
      dirtyIds={editing.dirtyIds}
      onSave={props.withSaveButtons ? editing.save : undefined}
      onRevertAll={props.withSaveButtons ? editing.revertAll : undefined}
      extraActions={props.extraActions}
      onSelectionChange={props.onSelectionChange}
      focusRowRequest={props.focusRowRequest}
      filterSpecs={props.filterSpecs}
      activeFilters={props.activeFilters}
      onFilterChange={props.onFilterChange}
      onExternalDrop={props.onExternalDrop}
      disableDnD={readOnly}
    />
  );
}
