// The one editable, virtualised grid of the page. It shows the caller's records (the page's
// keys, with locally created rows placed where they were inserted), keeps its mode and
// selection, and reports every change through the callbacks it is given: it holds no
// records of its own.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { columnWidthPixels } from '../columns/columnWidthPixels';
import type { TableColumn } from '../columns/TableColumn';
import { useCellAccess } from '../hooks/useCellAccess';
import { useCtrlWheelHorizontalScroll } from '../hooks/useCtrlWheelHorizontalScroll';
import { useColumnWindow } from '../hooks/useColumnWindow';
import { useIdleAfterPaint } from '../hooks/useIdleAfterPaint';
import { useDragToScroll } from '../hooks/useDragToScroll';
import { useFocusRowRequest } from '../hooks/useFocusRowRequest';
import { useIsTabActive } from '../hooks/useIsTabActive';
import { useRemoteChangeFlash } from '../hooks/useRemoteChangeFlash';
import { SelectionOverlay } from '../selection/SelectionOverlay';
import { AccessLevel } from '../../../kit/form/AccessLevel';
import { useSheetContext } from '../../../kit/form/useSheetContext';
import { selectionCopyText } from '../selection/selectionCopyText';
import { TableKeyboardHandler } from '../selection/TableKeyboardHandler';
import type { TableKeyboardHandlers } from '../selection/TableKeyboardHandlers';
import { NO_EDIT_BRIDGE } from '../selection/NO_EDIT_BRIDGE';
import { initialTableMode } from '../selection/initialTableMode';
import { selectionActions } from '../selection/selectionActions';
import type { TableEditBridge } from '../selection/TableEditBridge';
import type { TableMode } from '../selection/TableMode';
import type { TableSelection } from '../selection/TableSelection';
import { computeDisplayedRows } from '../utils/computeDisplayedRows';
import { readAfterPaint } from '../utils/readAfterPaint';
import type { DisplayedRow } from '../utils/DisplayedRow';
import { parseCellKey } from '../utils/parseCellKey';
import { tableDataKeys } from '../utils/tableDataKeys';
import { tableDataRecord } from '../utils/tableDataRecord';
import { addAnchorOf } from '../editing/addAnchorOf';
import { isColumnEditableFor } from '../editing/isColumnEditableFor';
import { selectionColumn } from '../editing/selectionColumn';
import { useCellEditState } from '../editing/useCellEditState';
import { useEditFollowsSelection } from '../editing/useEditFollowsSelection';
import { usePendingEditTriggers } from '../editing/usePendingEditTriggers';
import { useRowEditing } from '../editing/useRowEditing';
import { TableHeader } from '../header/TableHeader';
import { useColumnWidths } from '../header/useColumnWidths';
import { BulkEditBar } from '../toolbar/BulkEditBar';
import type { TableActionInputs } from '../toolbar/TableActionInputs';
import { TableStatusBar } from '../toolbar/TableStatusBar';
import { TableToolbar } from '../toolbar/TableToolbar';
import { useCheckedExtraActions } from '../toolbar/useCheckedExtraActions';
import type { AccessResult } from '../../../kit/form/AccessResult';
import { translateAccessReason } from '../../../kit/form/translateAccessReason';
import { useCurrentTabId } from '../../../kit/sheet/useCurrentTabId';
import type { Virtualizer } from '@tanstack/react-virtual';
import { GenericTableBody } from './GenericTableBody';
import { GenericTableWindow, type TableWindowInputs } from './GenericTableWindow';
import { tableText } from '../editing/tableText';
import type { GenericTableProps } from './GenericTableProps';
import { renderDefaultCellContent } from './renderDefaultCellContent';
import { useCellKeyMoves } from './useCellKeyMoves';
import { useCellPointerHandlers } from './useCellPointerHandlers';
import './GenericTable.css';

const NO_KEYS: ReadonlySet<string> = new Set();
/** Where the page cannot say it is idle: when the margins of the first rows are drawn. */
const MARGINS_FALLBACK_MS = 50;
function reserveFor(banner: boolean, statusBar: boolean): string {
  if (banner && statusBar) return '100px';
  if (banner) return '60px';
  if (statusBar) return '40px';
  return '0px';
}

export function GenericTable(props: GenericTableProps) {
  const {
    data,
    columns,
    pagination,
    getCachedItem,
    insertionPositions,
    createdItemIds,
    isCreatedItem,
    isCellModified,
    dirtyIds,
    entityName,
    isMarkedForDeletion,
    availableModes,
    compact = false,
    showLocks = false,
    autoHeight = false,
    showBanner = true,
    bodyComponent: Body = GenericTableBody,
    leadingColumnWidth,
  } = props;
  // The leading column's width in pixels, for the column window and for scrolling to a column.
  const leadingPixels = leadingColumnWidth ? parseFloat(leadingColumnWidth) || 0 : 0;

  // ---- Rows.
  const listedKeys = useMemo(() => pagination?.displayedItemIds ?? tableDataKeys(data), [pagination?.displayedItemIds, data]);
  const rows = useMemo(
    () => computeDisplayedRows(listedKeys, insertionPositions, createdItemIds, (key) => tableDataRecord(data, key) ?? getCachedItem?.(key)),
    [listedKeys, insertionPositions, createdItemIds, data, getCachedItem],
  );
  const rowKeys = useMemo(() => rows.map((r) => r.key), [rows]);
  const rowsRef = useRef(rows);
  rowsRef.current = rows;
  const columnsRef = useRef(columns);
  columnsRef.current = columns;
  const propsRef = useRef(props);
  propsRef.current = props;

  // ---- Mode and selection.
  const [selection, setSelectionState] = useState<TableSelection>(() => selectionActions.initial(initialTableMode(props.defaultMode, availableModes)));
  const selectionRef = useRef(selection);
  const setSelection = useCallback((next: TableSelection | ((current: TableSelection) => TableSelection)) => {
    const value = typeof next === 'function' ? next(selectionRef.current) : next;
    if (value === selectionRef.current) return;
    selectionRef.current = value;
    setSelectionState(value);
  }, []);
  const editRef = useRef<TableEditBridge>(NO_EDIT_BRIDGE);

  const changeMode = useCallback(
    (mode: TableMode) => {
      if (mode === selectionRef.current.mode) return;
      if (propsRef.current.availableModes && !propsRef.current.availableModes.includes(mode)) return;
      editRef.current.cancel();
      setSelection((s) => selectionActions.setMode(s, mode));
    },
    [setSelection],
  );

  // Rows that went away leave the selection; an edit over dropped cells is cancelled.
  useEffect(() => {
    const before = selectionRef.current;
    // Nothing selected, nothing to drop: no set of every displayed key is built.
    if (before.selectedRows.size === 0 && before.selectedCells.size === 0) return;
    const displayed = new Set(rowKeys);
    const after = selectionActions.prune(before, displayed);
    if (after === before) return;
    if (after.selectedCells.size < before.selectedCells.size && editRef.current.isOpen) editRef.current.cancel();
    setSelection(after);
  }, [rowKeys, setSelection]);

  const onSelectionChange = props.onSelectionChange;
  useEffect(() => {
    onSelectionChange?.({ selectedRows: selectionActions.actedRows(selection), mode: selection.mode });
    // Told after a change of the selected rows, cells or mode only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [selection.selectedRows, selection.selectedCells, selection.mode]);

  const selectedColumnsByRow = useMemo(() => {
    const out = new Map<string, string>();
    for (const cell of selection.selectedCells) {
      const parsed = parseCellKey(cell);
      if (!parsed) continue;
      const before = out.get(parsed.rowKey);
      out.set(parsed.rowKey, before === undefined ? parsed.columnKey : `${before}\n${parsed.columnKey}`);
    }
    return out;
  }, [selection.selectedCells]);

  // ---- The table's element (the keyboard's container) and whether its sheet is read-only.
  const [rootElement, setRootElement] = useState<HTMLDivElement | null>(null);
  const rootNode = useRef<HTMLDivElement | null>(null);
  const rootRef = useCallback((element: HTMLDivElement | null) => {
    rootNode.current = element;
    setRootElement(element);
  }, []);
  const sheet = useSheetContext();
  const sheetAccess = sheet?.access;
  const sheetReadOnly = sheetAccess !== undefined && sheetAccess.level !== AccessLevel.Modify;
  const surface = useMemo(
    () => ({
      readOnly: sheetReadOnly,
      reasonKey: sheetReadOnly ? sheetAccess?.reasonKey : undefined,
      root: sheet ? { endpoint: sheet.endpoint, id: sheet.entityId } : undefined,
    }),
    [sheetReadOnly, sheetAccess?.reasonKey, sheet],
  );

  // ---- Adding, crossing out, saving and reverting rows.
  const actedRowSet = useMemo(() => selectionActions.actedRows(selection), [selection]);
  const actedRows = useMemo(() => [...actedRowSet], [actedRowSet]);
  const rowEditing = useRowEditing({
    entityName,
    surface,
    mode: selection.mode,
    displayedRowKeys: rowKeys,
    selectedRowKeys: actedRows,
    addAnchor: () => addAnchorOf(selectionRef.current.mode, selectionRef.current.selectedCells, [...selectionRef.current.selectedRows]),
    clearSelection: () => setSelection((s) => selectionActions.clear(s)),
    selectRow: (key) => setSelection((s) => ({ ...s, selectedRows: new Set([key]) })),
    isMarkedForDeletion,
    onMarkForDeletion: props.onMarkForDeletion,
    onUnmarkForDeletion: props.onUnmarkForDeletion,
    onCreateItem: props.onCreateItem,
    registerInsertion: props.registerInsertion,
    onSave: props.onSave,
    onSaveItem: props.onSaveItem,
    onRevertAll: props.onRevertAll,
  });
  const isCrossedOut = rowEditing.isCrossedOut;
  const isCrossedOutRef = useRef(isCrossedOut);
  isCrossedOutRef.current = isCrossedOut;

  // ---- The cell edit of the selected cells, written through the caller's callbacks.
  const rowByKey = useMemo(() => new Map(rows.map((r) => [r.key, r.record])), [rows]);
  const barInputRef = useRef<HTMLElement | null>(null);
  // Set once the cells' lock access is known, below; read when values are written.
  const cellAccessRef = useRef<((row: DisplayedRow, columnKey: string) => AccessResult) | null>(null);
  const cellEdit = useCellEditState({
    columns,
    rowByKey: (key) => rowByKey.get(key),
    firstRowKey: () => rowsRef.current[0]?.key,
    selectedCells: () => [...selectionRef.current.selectedCells],
    onUpdateItemsBatch: props.onUpdateItemsBatch,
    onUpdateItem: props.onUpdateItem,
    isCellAllowed: (key, columnKey, record) =>
      !cellAccessRef.current || cellAccessRef.current({ key, record }, columnKey).level === AccessLevel.Modify,
    barInputRef,
  });
  editRef.current = {
    isOpen: cellEdit.state.editing,
    apply: () => cellEdit.applyEdit(),
    cancel: cellEdit.cancelEdit,
    fill: cellEdit.fill,
    startColumn: (key) => cellEdit.startEditing(key, [...selectionRef.current.selectedCells]),
  };
  const orderedCells = useMemo(() => [...selection.selectedCells], [selection.selectedCells]);
  useEditFollowsSelection(selection.mode, orderedCells, cellEdit, (key) => rowByKey.has(key));

  // ---- Tab activity and the grid's last scroll.
  const tabActive = useIsTabActive();
  const tabId = useCurrentTabId();
  usePendingEditTriggers(rootNode, tabId, tabActive, cellEdit.state, cellEdit.applyEdit);
  const gridRef = useRef<HTMLDivElement | null>(null);
  const [gridElement, setGridElement] = useState<HTMLDivElement | null>(null);
  const attachGrid = useCallback((element: HTMLDivElement | null) => {
    gridRef.current = element;
    setGridElement(element);
  }, []);
  const lastScroll = useRef<{ top: number; left: number; height: number } | null>(null);
  // Read once the frame is painted, when the layout is clean: read in the scroll event, after
  // the rows of the new offset were changed, it laid the table out once more in that frame.
  const readScroll = useCallback(() => {
    const grid = gridRef.current;
    // A grid hidden since (its tab left) reads as scrolled to its top: the place it had is kept.
    if (grid && grid.isConnected && grid.clientHeight > 0) lastScroll.current = { top: grid.scrollTop, left: grid.scrollLeft, height: grid.clientHeight };
  }, []);
  const onGridScroll = useCallback(() => readAfterPaint(readScroll), [readScroll]);
  useLayoutEffect(() => {
    const grid = gridRef.current;
    const last = lastScroll.current;
    if (!tabActive || !grid || !last) return;
    grid.scrollTop = last.top;
    grid.scrollLeft = last.left;
  }, [tabActive]);

  const virtualizerRef = useRef<Virtualizer<HTMLDivElement, Element> | null>(null);
  useRemoteChangeFlash(gridElement);
  useDragToScroll(gridElement, selection.mode === 'rows');
  useCtrlWheelHorizontalScroll(gridElement);

  // ---- Cells.
  const isCreated = useCallback((key: string) => (isCreatedItem ? isCreatedItem(key) : false), [isCreatedItem]);
  const dirtyKeys = useMemo(() => (dirtyIds ? new Set(dirtyIds) : NO_KEYS), [dirtyIds]);
  const cellAccess = useCellAccess(entityName, columns, sheetAccess !== undefined && sheetAccess.level !== AccessLevel.Modify, sheetAccess?.reasonKey);
  cellAccessRef.current = entityName ? cellAccess : null;
  /** Shown read-only under lock display: refused by the locks, or by the column's `editable`. */
  const isCellReadOnly = useCallback(
    (row: DisplayedRow, column: TableColumn) => {
      const editable = column.editable;
      if (editable === false) return true;
      if (typeof editable === 'function' && !editable(row.record)) return true;
      return entityName !== undefined && cellAccess(row, column.key).level !== AccessLevel.Modify;
    },
    [entityName, cellAccess],
  );
  const rowClassName = useCallback(
    (row: DisplayedRow, index: number) => {
      const classes = ['select-none'];
      const crossed = isCrossedOut(row.key);
      const selected = selection.mode === 'rows' && selection.selectedRows.has(row.key);
      if (crossed) classes.push('opacity-50 line-through bg-error/10 cursor-pointer');
      else if (selected) classes.push('row-selected');
      if (index % 2 === 1 && !showLocks && !crossed && !selected) classes.push('bg-base-200');
      return classes.join(' ');
    },
    [isCrossedOut, selection.mode, selection.selectedRows, showLocks],
  );

  // ---- Delegated mouse handling.
  const handlers = useCellPointerHandlers({ rowsRef, columnsRef, propsRef, selectionRef, setSelection, editRef, isCrossedOutRef, gridRef });

  // ---- Keys.
  const widthsRef = useRef<readonly number[]>([]);
  const { commitAndMoveRow, commitAndMoveColumn } = useCellKeyMoves({
    rowsRef,
    columnsRef,
    selectionRef,
    setSelection,
    editRef,
    gridRef,
    virtualizerRef,
    widthsRef,
    leadingPixels,
  });

  const copySelection = useCallback(() => {
    const text = selectionCopyText(selectionRef.current, rowsRef.current, columnsRef.current);
    if (text === null) return;
    void navigator.clipboard.writeText(text).catch((error: unknown) => console.error('Failed to copy to clipboard:', error));
  }, []);

  const keyboardHandlers: TableKeyboardHandlers = {
    onToggleMode: () => {
      editRef.current.apply();
      changeMode(selectionRef.current.mode === 'rows' ? 'cells' : 'rows');
    },
    onClearSelection: () => setSelection((s) => selectionActions.clear(s)),
    onApplyEdit: () => commitAndMoveRow(1),
    onApplyEditUp: () => commitAndMoveRow(-1),
    onApplyEditRight: () => commitAndMoveColumn(1),
    onApplyEditLeft: () => commitAndMoveColumn(-1),
    onCancelEdit: () => {
      editRef.current.cancel();
      setSelection((s) => selectionActions.clear(s));
    },
    onSave: () => void rowEditing.save?.(),
    onDelete: rowEditing.crossOut,
    onAdd: rowEditing.addRows ? () => rowEditing.addRows!(1) : undefined,
    onAddMany: rowEditing.addRows,
    onOpenSelected: props.onOpenMultiple ? () => props.onOpenMultiple?.(selectionActions.actedRows(selectionRef.current)) : undefined,
    onCopy: copySelection,
  };

  useFocusRowRequest(
    props.focusRowRequest,
    rows,
    gridElement,
    (rowIndex) =>
      setSelection((s) =>
        s.mode === 'cells' && columnsRef.current[0]
          ? selectionActions.selectCell(s, rowsRef.current, rowIndex, columnsRef.current[0].key)
          : s.mode === 'rows'
            ? selectionActions.selectRow(s, rowsRef.current, rowIndex)
            : s,
      ),
    (rowIndex) => virtualizerRef.current?.scrollToIndex(rowIndex, { align: 'center' }),
  );

  const renderCellContent = useCallback((column: TableColumn, record: EntityRecord) => renderDefaultCellContent(column, record), []);

  // ---- Banners.
  // The acted rows of this selection, the same set until it changes: the extra actions (their
  // lock checks, buttons and icons) are made again only for another selection, not at every
  // render of the table such as the one that brings a page's rows.
  const checkedExtras = useCheckedExtraActions(props.extraActions, actedRowSet, selection.mode);
  const copyDisabled = selection.mode === 'rows' ? selection.selectedRows.size === 0 : selection.selectedCells.size === 0;
  const { addRows, save, revertAll, crossOutSelected, crossedOutCount, isCrossOutDisabled, crossOutDisabledReason } = rowEditing;
  const actionInputs = useMemo<TableActionInputs>(
    () => ({
      onRefresh: props.onRefresh,
      isRefreshing: props.isRefreshing,
      onCopy: copySelection,
      isCopyDisabled: copyDisabled,
      onPreview: props.onPreview,
      isPreviewDisabled: props.isPreviewDisabled,
      extraActions: checkedExtras,
      onAdd: addRows ? () => addRows(1) : undefined,
      onSave: save ? () => void save() : undefined,
      crossedOutCount,
      onRevertAll: revertAll,
      onCrossOutSelected: crossOutSelected,
      isCrossOutDisabled,
      crossOutDisabledReason,
      selectedRowCount: actedRows.length,
    }),
    [props.onRefresh, props.isRefreshing, copySelection, copyDisabled, props.onPreview, props.isPreviewDisabled, checkedExtras, addRows, save, crossedOutCount, revertAll, crossOutSelected, isCrossOutDisabled, crossOutDisabledReason, actedRows.length],
  );
  const editColumn = cellEdit.state.currentColumn === null ? undefined : columns.find((c) => c.key === cellEdit.state.currentColumn);
  const firstCell = orderedCells.length > 0 ? parseCellKey(orderedCells[0]!) : null;
  const firstRecord = firstCell ? rowByKey.get(firstCell.rowKey) : undefined;
  const multiColumn = orderedCells.length > 0 && selectionColumn(orderedCells) === null;
  const firstAccess = editColumn && firstCell && firstRecord && entityName ? cellAccess({ key: firstCell.rowKey, record: firstRecord }, editColumn.key) : null;
  const readOnlyBy =
    editColumn && firstRecord && !isColumnEditableFor(editColumn, firstRecord)
      ? 'column'
      : firstAccess && firstAccess.level !== AccessLevel.Modify
        ? 'lock'
        : null;
  const readOnlyReasonKey = readOnlyBy === 'lock' ? firstAccess?.reasonKey : undefined;
  const columnReadOnly = useMemo(
    () => (readOnlyBy === null ? null : readOnlyBy === 'column' ? {} : { reason: translateAccessReason(readOnlyReasonKey) }),
    [readOnlyBy, readOnlyReasonKey],
  );
  const bannerContext = useMemo(
    () =>
      editColumn
        ? {
            selectedCells: selection.selectedCells,
            column: editColumn as unknown as { key: string; [member: string]: unknown },
            currentValue: cellEdit.state.barValue,
            setEditorValue: cellEdit.setBarValue,
            onUpdateItem: props.onUpdateItem ?? (() => undefined),
            onSaveItem: async (key: string) => {
              await props.onSaveItem?.(key);
            },
            data: rowByKey,
          }
        : null,
    [editColumn, selection.selectedCells, cellEdit.state.barValue, cellEdit.setBarValue, props.onUpdateItem, props.onSaveItem, rowByKey],
  );
  const onModeChange = useCallback(
    (mode: TableMode) => {
      editRef.current.apply();
      changeMode(mode);
    },
    [changeMode],
  );
  const filter = useMemo(
    () => ({
      filterSpecs: props.filterSpecs,
      activeFilters: props.activeFilters,
      onFilterChange: props.onFilterChange,
      data: rows.map((r) => r.record),
      filterPresets: props.filterPresets,
      onApplyFilterPreset: props.onApplyFilterPreset,
      currentFilterPresetId: props.currentFilterPresetId,
    }),
    [props.filterSpecs, props.activeFilters, props.onFilterChange, rows, props.filterPresets, props.onApplyFilterPreset, props.currentFilterPresetId],
  );

  // ---- Header: widths chosen by the user, sort, and the click that selects a column.
  const columnWidths = useColumnWidths(gridRef);
  const onHeaderClick = useCallback(
    (columnKey: string) => {
      if (editRef.current.isOpen) editRef.current.apply();
      setSelection((s) => selectionActions.selectColumn(s, rowsRef.current, columnKey, isCrossedOutRef.current));
    },
    [setSelection],
  );

  // ---- Layout.
  const widths = columns.map((c) => columnWidthPixels(columnWidths.currentWidth(c.key, c.width), c.width));
  // What the cells judge their fit by: the columns' widths, none while a column is being
  // resized (the drag writes the widths straight into the page, every cell keeps its clip).
  const widthsKey = columnWidths.resizingKey === null ? widths.join(',') : '';
  const cellWidths = useMemo(() => (widthsKey === '' ? null : widthsKey.split(',').map(Number)), [widthsKey]);
  const columnsWidth = widths.reduce((a, b) => a + b, 0);
  const tableWidth = leadingColumnWidth ? `calc(${columnsWidth}px + ${leadingColumnWidth})` : `${columnsWidth}px`;
  const statusBar = pagination !== undefined || props.onOpenConfig !== undefined;
  const gridHeight = autoHeight ? undefined : `calc(100% - ${reserveFor(showBanner, statusBar)})`;

  const spanCount = columns.length + (leadingColumnWidth ? 1 : 0);
  // The first rows are drawn with the cells in view alone: the rows and columns kept drawn
  // beyond each side for a short scroll come once the page is idle after they were painted,
  // so the rows the user waits for are painted sooner (at 1920×1080 the margins are 40 % of
  // a list's cells).
  const marginsDrawn = useIdleAfterPaint(rowKeys.length > 0, MARGINS_FALLBACK_MS);
  const columnWindow = useColumnWindow(gridElement, widths, leadingPixels, lastScroll.current?.left ?? 0, marginsDrawn ? undefined : 0);
  widthsRef.current = widths;
  const overlayVersion = useMemo(() => ({ rows, columnWindow }), [rows, columnWindow]);
  const { keyExtractor } = props;
  const windowInputs = useMemo<TableWindowInputs>(
    () => ({
      rows,
      columns,
      keyExtractor,
      mode: selection.mode,
      selectedRows: selection.selectedRows,
      selectedCells: selection.selectedCells,
      selectedColumnsByRow,
      isCrossedOut,
      rowClassName,
      handlers,
      renderCellContent,
      isCreated,
      isCellModified,
      isCellReadOnly,
      dirtyKeys,
      entityName,
      showLocks,
      spanCount,
      columnWindow,
      cellWidths,
    }),
    [rows, columns, keyExtractor, selection.mode, selection.selectedRows, selection.selectedCells, selectedColumnsByRow, isCrossedOut, rowClassName, handlers, renderCellContent, isCreated, isCellModified, isCellReadOnly, dirtyKeys, entityName, showLocks, spanCount, columnWindow, cellWidths],
  );

  return (
    <div ref={rootRef} className="generic-table flex h-full min-h-0 flex-col outline-none" tabIndex={-1} data-table-mode={selection.mode}>
      <TableKeyboardHandler
        mode={selection.mode}
        editOpen={editRef.current.isOpen}
        container={rootElement}
        scoped={props.sectionTitle !== undefined || !showBanner}
        tabActive={tabActive}
        handlers={keyboardHandlers}
      />
      {showBanner && (
        <div className="generic-table-banner" data-table-banner={selection.mode}>
          {selection.mode === 'cells' ? (
            <BulkEditBar
              mode={selection.mode}
              onModeChange={onModeChange}
              availableModes={availableModes}
              sectionTitle={props.sectionTitle}
              sectionIcon={props.sectionIcon}
              selectedCellCount={orderedCells.length}
              multiColumn={multiColumn}
              column={multiColumn ? undefined : editColumn}
              columnReadOnly={columnReadOnly}
              barValue={cellEdit.state.barValue}
              setBarValue={cellEdit.setBarValue}
              barInputRef={barInputRef}
              formulaPreview={cellEdit.formulaPreview}
              commit={cellEdit.commit}
              firstRow={firstRecord}
              firstRowKey={firstCell?.rowKey}
              bannerContext={bannerContext}
              actions={actionInputs}
            />
          ) : (
            <TableToolbar
              mode={selection.mode}
              onModeChange={onModeChange}
              availableModes={availableModes}
              sectionTitle={props.sectionTitle}
              sectionIcon={props.sectionIcon}
              filter={filter}
              actions={actionInputs}
            />
          )}
        </div>
      )}
      {tabActive ? (
        <div
          ref={attachGrid}
          className={`generic-table-grid relative overflow-auto rounded-box border border-base-300${statusBar ? ' mb-1' : ''}`}
          style={{ height: gridHeight }}
          onScroll={onGridScroll}
          data-table-grid=""
        >
          <SelectionOverlay
            grid={gridElement}
            mode={selection.mode}
            active={selection.mode === 'rows' ? selection.selectedRows.size > 0 : selection.selectedCells.size > 0}
            selectionVersion={selection}
            dataVersion={overlayVersion}
          />
          {/* The header and the rows draw the columns in view alone: the count is told here. */}
          <table className={`table${compact ? ' table-xs' : ''}`} style={{ tableLayout: 'fixed', width: tableWidth }} aria-colcount={spanCount}>
            <colgroup>
              {leadingColumnWidth && <col style={{ width: leadingColumnWidth }} />}
              {widths.map((w, i) => (
                <col key={columns[i]!.key} style={{ width: w }} />
              ))}
            </colgroup>
            <TableHeader
              columns={columns}
              mode={selection.mode}
              onHeaderClick={onHeaderClick}
              sortState={props.sortState}
              onSortChange={props.onSortChange}
              widths={columnWidths}
              leadingColumnWidth={leadingColumnWidth}
              columnWindow={columnWindow}
            />
            <GenericTableWindow
              gridRef={gridRef}
              grid={gridElement}
              rowKeys={rowKeys}
              compact={compact}
              initialOffset={lastScroll.current?.top ?? 0}
              overscan={marginsDrawn ? props.rowOverscan : 0}
              lead={props.rowLead}
              Body={Body}
              inputs={windowInputs}
              virtualizerRef={virtualizerRef}
            />
          </table>
          {rows.length === 0 && !pagination?.isLoading && (
            <div className="generic-table-empty" data-table-empty="">
              {tableText('statusBar.noResult')}
            </div>
          )}
        </div>
      ) : (
        <div
          className="generic-table-placeholder rounded-box border border-base-300"
          style={{ height: lastScroll.current ? lastScroll.current.height : autoHeight ? undefined : 'calc(100% - 100px)' }}
          data-table-placeholder=""
        />
      )}
      {statusBar && (
        <TableStatusBar
          mode={selection.mode}
          hasActiveFilters={(props.activeFilters?.length ?? 0) > 0}
          filteredCount={rows.length}
          totalCount={rows.length}
          pagination={pagination}
          onOpenConfig={props.onOpenConfig}
        />
      )}
    </div>
  );
}
