// The table of document lines: the generic table with a tree on top. Lines show depth first
// under expandable parents (only the root lines at first), a leading column draws connectors,
// the type icon, the drag handle and the expander, and a line is moved or re-parented by
// dragging its handle; cards from the side panel drop into the same tree. Sorting or filtering
// shows a flat list instead. A move writes only Position, ParentId and Level.
import { ChevronsDownUp, ChevronsUpDown } from 'lucide-react';
import { type ReactNode, useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import '../../../kit/drag/drag.css';
import { GenericTable } from '../../tables/components/GenericTable';
import type { GenericTableProps, TableExtraAction, TableSelectionChange } from '../../tables/components/GenericTableProps';
import { useIsTabActive } from '../../tables/hooks/useIsTabActive';
import { useHierarchyExpansion } from '../hooks/useHierarchyExpansion';
import { useStableMap } from '../hooks/useStableMap';
import { compareFieldValues } from '../utils/compareFieldValues';
import type { HierarchyPolicy } from '../../../kit/lines/HierarchyPolicy';
import { lineReorderUpdates } from '../utils/lineReorderUpdates';
import { lineTree } from '../utils/lineTree';
import { matchesLocalFilter } from '../utils/matchesLocalFilter';
import { type ExternalDrop, HierarchicalDragController } from './HierarchicalDragController';
import { HierarchicalTableBody } from './HierarchicalTableBody';
import { HIERARCHY_COLUMN_WIDTH } from './HierarchyCell';
import { HierarchyContext, type HierarchyContextValue } from './HierarchyContext';
import { HierarchyDragGhost } from './HierarchyDragGhost';
import { TreeDropIndicator } from './TreeDropIndicator';
import { type TypeIconImages, TypeIconProbes } from '../../../kit/lines/TypeIconImages';
import './HierarchicalGenericTable.css';

type Passed = Omit<GenericTableProps, 'data' | 'onSelectionChange' | 'bodyComponent' | 'leadingColumnWidth'>;

export interface HierarchicalGenericTableProps extends Passed {
  data: readonly EntityRecord[] | GenericTableProps['data'];
  policy?: HierarchyPolicy;
  onExternalDrop?: (drop: ExternalDrop) => void;
  renderDragGhost?: (line: EntityRecord) => ReactNode;
  renderExternalDragGhost?: (kind: string, payload: unknown) => ReactNode;
  /** The caller filters the lines itself: active filters neither apply here nor flatten the tree. */
  externalFiltering?: boolean;
  colored?: boolean;
  disableDnD?: boolean;
  onDataChange?: (lines: EntityRecord[]) => void;
  onSelectionChange?: (selectedKeys: ReadonlySet<string>) => void;
}

const NO_ROW_TYPES = Object.freeze({});

function valuesOf(data: HierarchicalGenericTableProps['data']): EntityRecord[] {
  if (Array.isArray(data)) return data as EntityRecord[];
  if (data instanceof Map) return [...(data as ReadonlyMap<string, EntityRecord>).values()];
  return Object.values(data as Readonly<Record<string, EntityRecord>>);
}

export function HierarchicalGenericTable(props: HierarchicalGenericTableProps) {
  const {
    data,
    policy,
    onExternalDrop,
    renderDragGhost,
    renderExternalDragGhost,
    externalFiltering = false,
    compact = false,
    colored = false,
    disableDnD = false,
    onDataChange,
    onSelectionChange,
    extraActions,
    insertionPositions: _insertionPositions,
    createdItemIds: _createdItemIds,
    registerInsertion: _registerInsertion,
    ...rest
  } = props;
  const { keyExtractor, sortState, activeFilters, onUpdateItem, onUpdateItemsBatch, focusRowRequest } = props;
  const { t } = useTranslation('genericTable');
  const tabActive = useIsTabActive();

  // ---- Display list: the lines, or in flat mode the lines kept by the filters, sorted.
  const lines = useMemo(() => valuesOf(data), [data]);
  const sortField = sortState?.field ? sortState.field : null;
  const filtering = !externalFiltering && (activeFilters?.length ?? 0) > 0;
  const isFlatMode = sortField !== null || filtering;
  const displayLines = useMemo(() => {
    if (!isFlatMode) return lines;
    const filters = filtering ? (activeFilters ?? []).filter((f) => f.spec.fieldName) : [];
    const kept = filters.length === 0 ? [...lines] : lines.filter((line) => filters.every((f) => matchesLocalFilter(line, f)));
    if (sortField !== null) {
      const direction = sortState?.direction ?? 'ASC';
      kept.sort((a, b) => compareFieldValues(a[sortField], b[sortField], direction));
    }
    return kept;
  }, [lines, isFlatMode, filtering, activeFilters, sortField, sortState?.direction]);

  // ---- Tree and expansion.
  const expansion = useHierarchyExpansion(displayLines);
  const { expandedItems, toggleExpansion, expandAll, collapseAll, expandAncestors, flattenedData, siblingPositionById } = expansion;

  const tableData = useMemo(() => {
    const map = new Map<string, EntityRecord>();
    if (isFlatMode) for (const line of displayLines) map.set(keyExtractor(line), line);
    else for (const row of flattenedData) map.set(keyExtractor(row.item), row.item);
    return map;
  }, [isFlatMode, displayLines, flattenedData, keyExtractor]);

  // ---- What the rows read, rebuilt with the display list and kept when equal.
  const levelMap = useMemo(() => new Map(flattenedData.map((r) => [keyExtractor(r.item), r.level])), [flattenedData, keyExtractor]);
  const childrenMap = useMemo(() => new Map(flattenedData.map((r) => [keyExtractor(r.item), r.hasChildren])), [flattenedData, keyExtractor]);
  const parentMap = useMemo(
    () => new Map(displayLines.map((l) => [keyExtractor(l), typeof l.ParentId === 'string' && l.ParentId !== '' ? l.ParentId : null])),
    [displayLines, keyExtractor],
  );
  const siblingMap = useMemo(
    () => new Map(flattenedData.map((r) => [keyExtractor(r.item), siblingPositionById.get(String(r.item.Id)) ?? 'only'])),
    [flattenedData, siblingPositionById, keyExtractor],
  );
  const classMap = useMemo(() => {
    const out = new Map<string, string>();
    if (policy?.getRowClassNames) {
      const byId = policy.getRowClassNames(displayLines);
      for (const line of displayLines) {
        const extra = byId[String(line.Id)];
        if (extra) out.set(keyExtractor(line), extra);
      }
    } else if (policy?.getRowClassName) {
      const parentOf = expansion.hierarchy.parentById;
      for (const line of displayLines) {
        const ancestors: EntityRecord[] = [];
        const seen = new Set<string>([String(line.Id)]);
        for (let p = parentOf.get(String(line.Id)); p !== undefined && !seen.has(String(p.Id)); p = parentOf.get(String(p.Id))) {
          seen.add(String(p.Id));
          ancestors.push(p);
        }
        const extra = policy.getRowClassName(line, ancestors);
        if (extra) out.set(keyExtractor(line), extra);
      }
    }
    return out;
  }, [policy, displayLines, expansion.hierarchy, keyExtractor]);
  const levelByItemId = useStableMap(levelMap);
  const hasChildrenByItemId = useStableMap(childrenMap);
  const parentIdByItemId = useStableMap(parentMap);
  const siblingPositionByItemId = useStableMap(siblingMap);
  const rowClassNameByItemId = useStableMap(classMap);

  const labels = useMemo(
    () => ({ dragDisabled: t('hierarchy.dragDisabled'), dragToReorder: t('hierarchy.dragToReorder'), expand: t('hierarchy.expand'), collapse: t('hierarchy.collapse') }),
    [t],
  );
  const rowTypes = policy?.rowTypes ?? NO_ROW_TYPES;
  const [typeImages, setTypeImages] = useState<TypeIconImages | null>(null);
  const context = useMemo<HierarchyContextValue>(
    () => ({
      levelByItemId,
      expandedItems,
      hasChildrenByItemId,
      toggleExpansion,
      isFlatMode,
      parentIdByItemId,
      siblingPositionByItemId,
      rowClassNameByItemId,
      rowTypes,
      typeImages,
      canDragRow: policy?.canDragRow,
      labels,
      isCompact: compact,
      isColored: colored,
      disableDnD,
    }),
    [levelByItemId, expandedItems, hasChildrenByItemId, toggleExpansion, isFlatMode, parentIdByItemId, siblingPositionByItemId, rowClassNameByItemId, rowTypes, typeImages, policy, labels, compact, colored, disableDnD],
  );

  // ---- A focus request shows its line: its ancestors are expanded.
  useEffect(() => {
    if (focusRowRequest && !isFlatMode) expandAncestors(focusRowRequest.rowId);
    // Once per request.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [focusRowRequest?.rowId, focusRowRequest?.tick]);

  // ---- Writes.
  const patchWhole = useCallback(
    (patches: ReadonlyMap<string, Record<string, unknown>>) => {
      if (!onDataChange) return;
      onDataChange(lines.map((line) => {
        const patch = patches.get(keyExtractor(line));
        return patch ? { ...line, ...patch } : line;
      }));
    },
    [onDataChange, lines, keyExtractor],
  );
  const onRowDrop = useCallback(
    (draggedId: string, parentId: string | null, insertIndex: number) => {
      const outcome = lineTree.applyDrop(displayLines, draggedId, parentId, insertIndex);
      if (!outcome.changed) return;
      const updates = lineReorderUpdates(displayLines, outcome.updates, keyExtractor);
      if (updates.length === 0) return;
      if (onUpdateItemsBatch) onUpdateItemsBatch(updates);
      else if (onUpdateItem) for (const u of updates) onUpdateItem(u.id, u.updates);
      else patchWhole(new Map(updates.map((u) => [u.id, u.updates])));
    },
    [displayLines, keyExtractor, onUpdateItemsBatch, onUpdateItem, patchWhole],
  );
  const updateItem = useMemo(
    () => onUpdateItem ?? (onDataChange ? (key: string, changes: Record<string, unknown>) => patchWhole(new Map([[key, changes]])) : undefined),
    [onUpdateItem, onDataChange, patchWhole],
  );
  const updateItemsBatch = useMemo(
    () => onUpdateItemsBatch ?? (onDataChange ? (updates: { id: string; updates: Record<string, unknown> }[]) => patchWhole(new Map(updates.map((u) => [u.id, u.updates]))) : undefined),
    [onUpdateItemsBatch, onDataChange, patchWhole],
  );
  const expandOne = useCallback((id: string) => {
    if (!expandedItems.has(id)) toggleExpansion(id);
  }, [expandedItems, toggleExpansion]);

  // ---- Toolbar: expand all and collapse all before the caller's actions.
  const hierarchyActions = useMemo<TableExtraAction[]>(
    () => [
      { id: 'hierarchy-expand-all', icon: <ChevronsUpDown className="size-4" />, tooltip: t('hierarchy.expandAll'), onClick: expandAll, disabled: isFlatMode },
      { id: 'hierarchy-collapse-all', icon: <ChevronsDownUp className="size-4" />, tooltip: t('hierarchy.collapseAll'), onClick: collapseAll, disabled: isFlatMode },
    ],
    [t, expandAll, collapseAll, isFlatMode],
  );
  const actions = useMemo<GenericTableProps['extraActions']>(() => {
    if (typeof extraActions === 'function') return (change: TableSelectionChange) => [...hierarchyActions, ...extraActions(change)];
    return [...hierarchyActions, ...(extraActions ?? [])];
  }, [extraActions, hierarchyActions]);
  const selectionChange = useMemo(
    () => (onSelectionChange ? (change: TableSelectionChange) => onSelectionChange(change.selectedRows) : undefined),
    [onSelectionChange],
  );

  const [root, setRoot] = useState<HTMLDivElement | null>(null);
  return (
    <HierarchyContext.Provider value={context}>
      <div ref={setRoot} className="relative h-full w-full" data-hierarchical-table="">
        <TypeIconProbes rowTypes={rowTypes} onImages={setTypeImages} />
        {!disableDnD && (
          <HierarchicalDragController
            rootEl={root}
            lines={displayLines}
            rows={flattenedData}
            isFlatMode={isFlatMode}
            policy={policy}
            expandedItems={expandedItems}
            expand={expandOne}
            onRowDrop={onRowDrop}
            onExternalDrop={onExternalDrop}
          />
        )}
        <GenericTable
          {...rest}
          data={tableData}
          compact={compact}
          onUpdateItem={updateItem}
          onUpdateItemsBatch={updateItemsBatch}
          onSelectionChange={selectionChange}
          extraActions={actions}
          bodyComponent={HierarchicalTableBody}
          leadingColumnWidth={`${HIERARCHY_COLUMN_WIDTH}px`}
        />
        {!disableDnD && tabActive && <TreeDropIndicator rootEl={root} />}
        {!disableDnD && tabActive && <HierarchyDragGhost lines={displayLines} renderDragGhost={renderDragGhost} renderExternalDragGhost={renderExternalDragGhost} />}
      </div>
    </HierarchyContext.Provider>
  );
}
