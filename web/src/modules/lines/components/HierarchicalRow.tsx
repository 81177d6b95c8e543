// One row of a line table: the hierarchy cell, then the data cells exactly as the generic
// table draws them. It re-renders only when what it shows changed.
import { memo, useMemo } from 'react';
import type { ReactNode } from 'react';
import type { EntityRecord, FieldValidation } from '../../../core/coreTypes';
import type { TableColumn } from '../../tables/columns/TableColumn';
import { GenericTableCell } from '../../tables/components/GenericTableCell';
import { useRowValidation } from '../../tables/hooks/useRowValidation';
import type { DisplayedRow } from '../../tables/utils/DisplayedRow';
import type { SiblingPosition } from '../utils/buildLineHierarchy';
import { HierarchyCell } from './HierarchyCell';
import type { HierarchyContextValue } from './HierarchyContext';

export interface HierarchicalRowProps {
  row: DisplayedRow;
  index: number;
  columns: readonly TableColumn[];
  selected: boolean;
  crossedOut: boolean;
  created: boolean;
  dirty: boolean;
  selectedColumns: string;
  modifiedColumns: string;
  entityName?: string;
  showLocks: boolean;
  className: string;
  isCellReadOnly: (row: DisplayedRow, column: TableColumn) => boolean;
  measureRow: (element: Element | null) => void;
  renderContent: (column: TableColumn, record: EntityRecord) => ReactNode;
  level: number;
  isExpanded: boolean;
  hasChildren: boolean;
  siblingPosition: SiblingPosition;
  isDraggable: boolean;
  dragDisabled: boolean;
  context: HierarchyContextValue;
}

function firstErrorMessage(validation: FieldValidation | undefined): string | null {
  if (!validation || validation.isValid) return null;
  const first = validation.errors[0] as { message?: unknown } | string | undefined;
  if (typeof first === 'string') return first;
  return typeof first?.message === 'string' ? first.message : '';
}

function sameColumns(a: readonly TableColumn[], b: readonly TableColumn[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i]!.key !== b[i]!.key || a[i]!.render !== b[i]!.render) return false;
  return true;
}

// The context object changes with the expansion and the maps; a row compares only what it reads.
function sameContext(a: HierarchyContextValue, b: HierarchyContextValue): boolean {
  return (
    a === b ||
    (a.isFlatMode === b.isFlatMode &&
      a.rowTypes === b.rowTypes &&
      a.labels === b.labels &&
      a.isCompact === b.isCompact &&
      a.isColored === b.isColored &&
      a.disableDnD === b.disableDnD &&
      a.toggleExpansion === b.toggleExpansion)
  );
}

function same(a: HierarchicalRowProps, b: HierarchicalRowProps): boolean {
  return (
    a.row.key === b.row.key &&
    a.row.record === b.row.record &&
    a.index === b.index &&
    a.selected === b.selected &&
    a.crossedOut === b.crossedOut &&
    a.created === b.created &&
    a.dirty === b.dirty &&
    a.selectedColumns === b.selectedColumns &&
    a.modifiedColumns === b.modifiedColumns &&
    a.entityName === b.entityName &&
    a.showLocks === b.showLocks &&
    a.className === b.className &&
    a.isCellReadOnly === b.isCellReadOnly &&
    a.renderContent === b.renderContent &&
    a.level === b.level &&
    a.isExpanded === b.isExpanded &&
    a.hasChildren === b.hasChildren &&
    a.siblingPosition === b.siblingPosition &&
    a.isDraggable === b.isDraggable &&
    a.dragDisabled === b.dragDisabled &&
    sameContext(a.context, b.context) &&
    sameColumns(a.columns, b.columns)
  );
}

export const HierarchicalRow = memo(function HierarchicalRow(props: HierarchicalRowProps) {
  const { row, index, columns, selected, crossedOut, created, selectedColumns, modifiedColumns, showLocks } = props;
  const validation = useRowValidation(props.entityName, row.key);
  const selectedSet = useMemo(() => new Set(selectedColumns === '' ? [] : selectedColumns.split('\n')), [selectedColumns]);
  const modifiedSet = useMemo(() => new Set(modifiedColumns === '' ? [] : modifiedColumns.split('\n')), [modifiedColumns]);
  return (
    <tr ref={props.measureRow} data-index={index} data-row-id={row.key} className={props.className}>
      <HierarchyCell
        line={row.record}
        level={props.level}
        isExpanded={props.isExpanded}
        hasChildren={props.hasChildren}
        siblingPosition={props.siblingPosition}
        isDraggable={props.isDraggable}
        dragDisabled={props.dragDisabled}
        context={props.context}
      />
      {columns.map((column, columnIndex) => (
        <GenericTableCell
          key={column.key}
          column={column}
          columnIndex={columnIndex}
          rowIndex={index}
          rowKey={row.key}
          record={row.record}
          watchedValue={row.record[column.fkSource ?? column.key]}
          selected={selectedSet.has(column.key)}
          rowSelected={selected}
          crossedOut={crossedOut}
          modified={created || modifiedSet.has(column.key)}
          readOnly={showLocks && !crossedOut && props.isCellReadOnly(row, column)}
          invalidMessage={firstErrorMessage(validation?.[column.key])}
          renderContent={props.renderContent}
        />
      ))}
    </tr>
  );
}, same);
