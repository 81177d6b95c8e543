import { CopyPlus, FileText, MessageSquarePlus, Sigma, Wrench } from 'lucide-react';
import { createElement, useCallback, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useFilteredStore } from '../../../data/hooks/useFilteredStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { LINE_TREE_TABLE_OPTIONS } from '../../../kit/drag/LINE_TREE_TABLE_OPTIONS';
import { AccessLevel } from '../../../kit/form/AccessLevel';
import { useActionAccess } from '../../../kit/form/useActionAccess';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { SIDEBAR_DRAG_KINDS } from '../../../kit/drag/dragConstants';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { ArticleLibraryTab, CommentLibraryTab } from '../../lineLibrary/LibraryTab';
import type { ExternalDrop } from '../../lines/components/HierarchicalDragController';
import { HierarchicalGenericTable } from '../../lines/components/HierarchicalGenericTable';
import { HierarchicalLineNumber } from '../../lines/components/HierarchicalLineNumber';
import { ArticleRefBadge } from '../../tables/cells/articleCellTemplate';
import { useCommentTemplateConditions } from '../hooks/useCommentTemplateConditions';
import { applyCommentTemplateToLine } from '../utils/applyCommentTemplateToLine';
import { useHierarchicalLineInsertion } from '../../lines/hooks/useHierarchicalLineInsertion';
import { useSubtreeDeletion } from '../../lines/hooks/useSubtreeDeletion';
import type { TableColumn } from '../../tables/columns/TableColumn';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
import { useContractLineTool } from '../hooks/useContractLineTool';
import { useQuotationSidebarState } from '../hooks/useQuotationSidebarState';
import { createQuotationLine } from '../utils/createQuotationLine';
import { applyAddLinesFromQuotation } from '../utils/quotationCommands';
import { QuotationLineEditor } from './QuotationLineEditor';
import { QuotationLinesPickerModal } from './QuotationLinesPickerModal';
import { QuotationSidebar } from './QuotationSidebar';

const keyOf = (line: EntityRecord) => String(line.Id);

/**
 * The quotation's lines beside the sidebar: the line table over the cached lines, new lines
 * placed after the selected one, crossing out a line with everything under it, the line tools
 * (judged by the quotation's locks) and the editor of the selected line.
 */
export function QuotationLinesDrawer({ quotationId, isReadOnly: forcedReadOnly = false }: { quotationId: string; isReadOnly?: boolean }) {
  const { t } = useTranslation('quotationSheet');
  const labelOf = useFieldLabeler('quotationLine');
  const lines = getStoreByName('quotationLine');
  const rows = useFilteredStore(lines, 'QuotationId', quotationId);
  const data = useMemo(() => [...rows], [rows]);
  const sidebar = useQuotationSidebarState({ entityType: 'quotation', entityId: quotationId });
  const tool = useContractLineTool(quotationId);
  const update = useActionAccess('quotation', 'update', quotationId);
  const isReadOnly = forcedReadOnly || update.level !== AccessLevel.Modify;
  // A line just added is selected and scrolled to.
  const [placed, setPlaced] = useState<{ rowId: string; tick: number } | null>(null);
  const columns = useMemo<TableColumn[]>(
    () =>
      ['Label', 'Quantity', 'SalePrice', 'Discount', 'NetPrice', 'Amount'].map((key) => ({
        key,
        header: labelOf(key),
        sortable: false,
        width: key === 'Label' ? '320px' : '110px',
        ...(key === 'Label' ? {} : { type: 'number' as const, align: 'right' as const }),
      })),
    [labelOf],
  );
  const insertion = useHierarchicalLineInsertion({
    data,
    selectedLineId: sidebar.selectedLineId,
    createLine: (fields) => createQuotationLine(quotationId, fields),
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
  const [picking, setPicking] = useState(false);
  const onCreateItem = useCallback(() => insertion.addLine({}), [insertion]);
  const quotation = useStoreItem(getStoreByName('quotation'), quotationId);
  const commentConditions = useCommentTemplateConditions('ForQuotation', typeof quotation?.AgencyId === 'string' ? quotation.AgencyId : null);
  const addComment = (id: string, comment: EntityRecord) => applyCommentTemplateToLine('quotationLine', lines, id, String(comment.Id));
  const onAddArticle = (article: EntityRecord) => void insertion.addLine({ ArticleId: String(article.Id) });
  const onAddComment = (comment: EntityRecord) => addComment(insertion.addLine({ Type: 'C' }), comment);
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
  const scope = useMemo(() => ({ QuotationId: quotationId }), [quotationId]);
  const renderDragGhost = (line: EntityRecord) => (
    <span className="flex items-center gap-2" data-drag-ghost>
      {lines && <HierarchicalLineNumber store={lines} lineId={String(line.Id)} scope={scope} />}
      {typeof line.ArticleId === 'string' && line.ArticleId !== '' && typeof getStoreByName('article')?.getById(line.ArticleId)?.Reference === 'string' && (
        <ArticleRefBadge articleId={line.ArticleId} />
      )}
      <span>{typeof line.Label === 'string' && line.Label !== '' ? line.Label : t('lines.noLabel')}</span>
    </span>
  );
  const tools = useMemo<TableExtraAction[]>(() => {
    const make = (id: string, icon: typeof Sigma, tooltip: string, onClick: () => void, variant = 'btn-ghost'): TableExtraAction => ({
      id,
      icon: createElement(icon, { size: 16 }),
      tooltip,
      variant,
      disabled: isReadOnly,
      onClick,
    });
    const subTotal = t('lines.subTotalLabel');
    return [
      make('addContractLines', FileText, t('lines.addContract'), () => void tool.openContract()),
      make('addDeviceParc', Wrench, t('lines.addParc'), () => void tool.openParc()),
      make('addQuotationLines', CopyPlus, t('lines.addQuotation'), () => setPicking(true)),
      make('addSubtotalLine', Sigma, t('lines.addSubTotal'), () => insertion.addLine({ Type: 'C', SubTotal: true, NoTotal: true, Label: subTotal, RtfLabel: subTotal })),
      make('addCommentLine', MessageSquarePlus, t('lines.addComment'), () => insertion.addLine({ Type: 'C' }), 'btn-ghost text-warning'),
    ];
  }, [t, tool, insertion, isReadOnly]);
  const focusRowRequest = !placed || (sidebar.focusRowRequest && sidebar.focusRowRequest.tick > placed.tick) ? sidebar.focusRowRequest : placed;
  return (
    <div className="flex h-full min-h-0 gap-2 p-2" data-quotation-lines-drawer={quotationId} data-read-only={isReadOnly || undefined}>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="min-h-0 flex-1" data-testid="quotation-lines">
          <HierarchicalGenericTable
            data={data}
            columns={columns}
            keyExtractor={keyOf}
            policy={LINE_TREE_TABLE_OPTIONS}
            sectionTitle={t('lines.sectionTitle')}
            extraActions={tools}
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
        activeTab={sidebar.sidebarTab}
        onActiveTabChange={sidebar.setSidebarTab}
        isReadOnly={isReadOnly}
        renderLineEditor={(id) => <QuotationLineEditor lineId={id} />}
        renderArticleLibrary={() => <ArticleLibraryTab onAddArticle={isReadOnly ? undefined : onAddArticle} />}
        renderCommentLibrary={() => <CommentLibraryTab onAddComment={isReadOnly ? undefined : onAddComment} queryConditions={commentConditions} />}
      />
      {tool.modal}
      <QuotationLinesPickerModal
        isOpen={picking}
        title={t('lines.addQuotation')}
        preselectAll
        onClose={() => setPicking(false)}
        onConfirm={(sourceId, lineIds) => {
          const current = getStoreByName('quotation')?.getById(quotationId);
          if (current) applyAddLinesFromQuotation(current, sourceId, lineIds);
          setPicking(false);
        }}
      />
    </div>
  );
}
