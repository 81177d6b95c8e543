import { useCallback, useMemo, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useFilteredStore } from '../../../data/hooks/useFilteredStore';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { loadEntityRelations } from '../../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { SIDEBAR_DRAG_KINDS } from '../../../kit/drag/dragConstants';
import { LINE_TABLE_ROW_LEAD } from '../../../kit/drag/LINE_TABLE_ROW_LEAD';
import { LINE_TABLE_ROW_OVERSCAN } from '../../../kit/drag/LINE_TABLE_ROW_OVERSCAN';
import { LINE_TREE_TABLE_OPTIONS } from '../utils/LINE_TREE_TABLE_OPTIONS';
import { AccessLevel } from '../../../kit/form/AccessLevel';
import { useActionAccess } from '../../../kit/form/useActionAccess';
import { ArticleLibraryTab, CommentLibraryTab } from '../../lineLibrary/LibraryTab';
import { useListPage } from '../../lists/hooks/useListPage';
import type { CacheRowSource } from '../../lists/state/RowSource';
import { listPageSlots } from '../../lists/state/listPageSlots';
import { QuotationSidebar } from '../../quotations/components/QuotationSidebar';
import { useCommentTemplateConditions } from '../../quotations/hooks/useCommentTemplateConditions';
import { useQuotationSidebarState } from '../../quotations/hooks/useQuotationSidebarState';
import { applyCommentTemplateToLine } from '../../quotations/utils/applyCommentTemplateToLine';
import { ArticleRefBadge } from '../../tables/cells/articleCellTemplate';
import type { TableColumn } from '../../tables/columns/TableColumn';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import { useHierarchicalLineInsertion } from '../hooks/useHierarchicalLineInsertion';
import { useSubtreeDeletion } from '../hooks/useSubtreeDeletion';
import type { ExternalDrop } from './HierarchicalDragController';
import { HierarchicalGenericTable } from './HierarchicalGenericTable';
import { HierarchicalLineNumber } from './HierarchicalLineNumber';

const keyOf = (line: EntityRecord) => String(line.Id);

export type LineInsertion = ReturnType<typeof useHierarchicalLineInsertion>;

/** What tells one kind of document's lines from another's in the drawer. */
export interface DocumentLinesKind {
  /** The document's store and lock machine ("quotation", "invoice", "deliveryNote"). */
  documentEndpoint: string;
  /** The lines' store and the field that ties a line to its document. */
  lineEndpoint: string;
  scopeField: string;
  /** The namespace of the drawer's texts (`lines.sectionTitle`, `lines.noLabel`). */
  namespace: string;
  /** The comment templates' flag field, or null for every template of the agency. */
  commentFlag: string | null;
  /** Creates a line of the document with the caller's fields and answers its id. */
  createLine: (documentId: string, fields: Record<string, unknown>) => string;
  renderEditor: (lineId: string) => ReactNode;
  /**
   * The lock machine action whose refusal, besides the document's update, freezes the lines
   * (an invoice submitted to the public e-invoicing platform keeps its header editable).
   */
  linesAction?: string;
}

export interface DocumentLinesDrawerProps {
  kind: DocumentLinesKind;
  documentId: string;
  isReadOnly?: boolean;
  /** The table's tools, given the line insertion and whether the lines are frozen. */
  tools: (insertion: LineInsertion, isReadOnly: boolean) => TableExtraAction[];
  /** The tools' dialogs. */
  children?: ReactNode;
  /**
   * Whether a cell shows as modified where the line's own fields do not tell (a column drawn
   * from other records); undefined leaves the cell to the line's changed fields.
   */
  isCellModified?: (lineId: string, columnKey: string) => boolean | undefined;
}

/**
 * A sales document's lines beside the sidebar: the line table over the cached lines, new lines
 * placed after the selected one, crossing out a line with everything under it, the line tools
 * (judged by the document's locks), drops from the libraries and the editor of the selected line.
 */
export function DocumentLinesDrawer({ kind, documentId, isReadOnly: forcedReadOnly = false, tools, children, isCellModified }: DocumentLinesDrawerProps) {
  const { t } = useTranslation(kind.namespace);
  const lines = getStoreByName(kind.lineEndpoint);
  const rows = useFilteredStore(lines, kind.scopeField, documentId);
  const data = useMemo(() => [...rows], [rows]);
  const sidebar = useQuotationSidebarState({ entityType: kind.documentEndpoint, entityId: documentId });
  const update = useActionAccess(kind.documentEndpoint, 'update', documentId);
  const editLines = useActionAccess(kind.documentEndpoint, kind.linesAction ?? 'update', documentId);
  const isReadOnly = forcedReadOnly || update.level !== AccessLevel.Modify || editLines.level !== AccessLevel.Modify;
  // A line just added is selected and scrolled to.
  const [placed, setPlaced] = useState<{ rowId: string; tick: number } | null>(null);
  // The catalogue's columns, filters, sort and saved views over the cached lines; the tree
  // itself filters and sorts what it shows, so the rows stay every line of the document.
  const source = useMemo<CacheRowSource>(
    () => ({
      type: 'cache',
      matchesScope: { [kind.scopeField]: documentId },
      disablePagination: true,
      reload: () => loadEntityRelations(kind.documentEndpoint, documentId, [kind.lineEndpoint]),
    }),
    [kind.scopeField, kind.documentEndpoint, kind.lineEndpoint, documentId],
  );
  const list = useListPage({ entityEndpoint: kind.lineEndpoint, enableLocalEditing: true, source });
  const scope = useMemo(() => ({ [kind.scopeField]: documentId }), [kind.scopeField, documentId]);
  // The position is shown as the line's number in the tree, never typed.
  const columns = useMemo<TableColumn[]>(
    () =>
      list.columns.map((column) => {
        const shown = isReadOnly ? { ...column, editable: false } : column;
        return column.key === 'Position' && lines
          ? { ...shown, editable: false, render: (_value: unknown, record: EntityRecord) => <HierarchicalLineNumber store={lines} lineId={String(record.Id)} scope={scope} /> }
          : shown;
      }),
    [list.columns, lines, scope, isReadOnly],
  );
  const insertion = useHierarchicalLineInsertion({
    data,
    selectedLineId: sidebar.selectedLineId,
    createLine: (fields) => kind.createLine(documentId, fields),
    registerInsertion: (id) => {
      sidebar.setSelectedLineId(id);
      setPlaced((p) => ({ rowId: id, tick: (p?.tick ?? 0) + 1 }));
    },
  });
  const deletion = useSubtreeDeletion({
    data,
    markForDeletion: (id) => lines?.markForDeletion(id),
    unmarkForDeletion: (id) => lines?.unmarkForDeletion(id),
  });
  const onCreateItem = useCallback(() => insertion.addLine({}), [insertion]);
  const document = useStoreItem(getStoreByName(kind.documentEndpoint), documentId);
  const commentConditions = useCommentTemplateConditions(kind.commentFlag, typeof document?.AgencyId === 'string' ? document.AgencyId : null);
  const addComment = useCallback(
    (id: string, comment: EntityRecord) => applyCommentTemplateToLine(kind.lineEndpoint, lines, id, String(comment.Id)),
    [kind.lineEndpoint, lines],
  );
  // Stable, so that the library's cards are not drawn again at each line added.
  const { addLine } = insertion;
  const onAddArticle = useCallback((article: EntityRecord) => void addLine({ ArticleId: String(article.Id) }), [addLine]);
  const onAddComment = useCallback((comment: EntityRecord) => addComment(addLine({ Type: 'C' }), comment), [addComment, addLine]);
  const onExternalDrop = (drop: ExternalDrop) => {
    if (isReadOnly) return;
    const record = drop.payload as EntityRecord | null;
    if (!record || typeof record.Id !== 'string') return;
    // The index may count past the last sibling: it lands after it.
    const siblings = data.filter((l) => (l.ParentId ?? null) === drop.target.parentId && !lines?.isItemDeleted(String(l.Id))).length;
    const target = { ...drop.target, insertIndex: Math.max(0, Math.min(drop.target.insertIndex, siblings)) };
    if (drop.kind === SIDEBAR_DRAG_KINDS.ARTICLE) insertion.dropItemAtTarget({ ArticleId: record.Id }, target);
    else if (drop.kind === SIDEBAR_DRAG_KINDS.COMMENT) addComment(insertion.dropItemAtTarget({ Type: 'C' }, target), record);
  };
  const renderDragGhost = (line: EntityRecord) => (
    <span className="flex items-center gap-2" data-drag-ghost>
      {lines && <HierarchicalLineNumber store={lines} lineId={String(line.Id)} scope={scope} />}
      {typeof line.ArticleId === 'string' && line.ArticleId !== '' && typeof getStoreByName('article')?.getById(line.ArticleId)?.Reference === 'string' && (
        <ArticleRefBadge articleId={line.ArticleId} />
      )}
      <span>{typeof line.Label === 'string' && line.Label !== '' ? line.Label : t('lines.noLabel')}</span>
    </span>
  );
  // The tools are offered once the document is in its store.
  const extraActions = useMemo(() => (document ? tools(insertion, isReadOnly) : []), [document !== undefined, tools, insertion, isReadOnly]); // eslint-disable-line react-hooks/exhaustive-deps
  // The catalogue gives the lines' locks on each cell, the view's filters, sort, compact and
  // coloured modes, refresh and the configuration.
  const ownModified = list.tableProps.isCellModified;
  const cellModified = useMemo(
    () => (isCellModified ? (lineId: string, columnKey: string) => isCellModified(lineId, columnKey) ?? ownModified(lineId, columnKey) : ownModified),
    [isCellModified, ownModified],
  );
  const catalogueProps = {
    ...list.tableProps,
    isCellModified: cellModified,
    sortState: list.sortProps.sortState,
    onSortChange: list.sortProps.onSortChange,
    filterSpecs: list.filterSpecs,
    activeFilters: list.activeFilters,
    onFilterChange: (filters: ActiveFilter[]) => list.handleFilterChange(filters),
    compact: list.isCompact,
    colored: list.isColored,
    onRefresh: list.onRefresh,
    isRefreshing: list.isRefreshing,
    onOpenConfig: list.openConfigModal,
  };
  const ConfigModal = listPageSlots.TableConfigModal;
  const focusRowRequest = !placed || (sidebar.focusRowRequest && sidebar.focusRowRequest.tick > placed.tick) ? sidebar.focusRowRequest : placed;
  return (
    <div
      className="flex h-full min-h-0 gap-2 p-2"
      data-lines-drawer={kind.documentEndpoint}
      data-quotation-lines-drawer={kind.documentEndpoint === 'quotation' ? documentId : undefined}
      data-read-only={isReadOnly || undefined}
    >
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="min-h-0 flex-1" data-testid={`${kind.documentEndpoint}-lines`}>
          <HierarchicalGenericTable
            {...catalogueProps}
            data={data}
            columns={columns}
            keyExtractor={keyOf}
            policy={LINE_TREE_TABLE_OPTIONS}
            rowOverscan={LINE_TABLE_ROW_OVERSCAN}
            rowLead={LINE_TABLE_ROW_LEAD}
            sectionTitle={t('lines.sectionTitle')}
            extraActions={extraActions}
            onUpdateItemsBatch={(updates) => lines?.updateItemsLocally(updates)}
            onCreateItem={isReadOnly ? undefined : onCreateItem}
            onMarkForDeletion={isReadOnly ? undefined : deletion.markForDeletionCascade}
            onUnmarkForDeletion={isReadOnly ? undefined : deletion.unmarkForDeletionCascade}
            onRowDoubleClick={sidebar.handleRowDoubleClick}
            onSelectionChange={(keys) => sidebar.handleSelectionChange(keys)}
            focusRowRequest={focusRowRequest}
            onExternalDrop={onExternalDrop}
            renderDragGhost={renderDragGhost}
          />
        </div>
      </div>
      <QuotationSidebar
        isCollapsed={sidebar.isSidebarCollapsed}
        onToggleCollapse={sidebar.toggleSidebar}
        selectedLineId={sidebar.selectedLineId}
        standbyLineId={data.length > 0 ? String(data[0]!.Id) : null}
        activeTab={sidebar.sidebarTab}
        onActiveTabChange={sidebar.setSidebarTab}
        isReadOnly={isReadOnly}
        renderLineEditor={kind.renderEditor}
        renderArticleLibrary={() => <ArticleLibraryTab onAddArticle={isReadOnly ? undefined : onAddArticle} />}
        renderCommentLibrary={() => <CommentLibraryTab onAddComment={isReadOnly ? undefined : onAddComment} queryConditions={commentConditions} />}
      />
      {ConfigModal && list.isConfigModalOpen && (
        <ConfigModal
          isOpen={list.isConfigModalOpen}
          onClose={list.closeConfigModal}
          entityName={kind.lineEndpoint}
          allColumns={list.hardcodedColumns}
          onApplyView={list.applyView as (args: never) => void}
          showColoredOption
          showSidebarFiltersOption={false}
          filterSpecs={list.allFilterSpecs}
          defaultFilterKeys={list.filterConfig?.defaultFilters ?? []}
          onApplyFilters={list.handleFilterChange}
        />
      )}
      {children}
    </div>
  );
}
