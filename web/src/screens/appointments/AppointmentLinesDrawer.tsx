import { ClipboardList, CopyPlus, FileText, MessageSquarePlus, PackagePlus, Wrench } from 'lucide-react';
import { createElement, useCallback, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { SIDEBAR_DRAG_KINDS } from '../../kit/drag/dragConstants';
import { LINE_TREE_TABLE_OPTIONS } from '../../kit/drag/LINE_TREE_TABLE_OPTIONS';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { ArticleLibraryTab, CommentLibraryTab } from '../../modules/lineLibrary/LibraryTab';
import type { ExternalDrop } from '../../modules/lines/components/HierarchicalDragController';
import { HierarchicalGenericTable } from '../../modules/lines/components/HierarchicalGenericTable';
import { HierarchicalLineNumber } from '../../modules/lines/components/HierarchicalLineNumber';
import { useHierarchicalLineInsertion } from '../../modules/lines/hooks/useHierarchicalLineInsertion';
import { useSubtreeDeletion } from '../../modules/lines/hooks/useSubtreeDeletion';
import { QuotationLinesPickerModal } from '../../modules/quotations/components/QuotationLinesPickerModal';
import { QuotationSidebar } from '../../modules/quotations/components/QuotationSidebar';
import { useCommentTemplateConditions } from '../../modules/quotations/hooks/useCommentTemplateConditions';
import { useQuotationSidebarState } from '../../modules/quotations/hooks/useQuotationSidebarState';
import { applyCommentTemplateToLine } from '../../modules/quotations/utils/applyCommentTemplateToLine';
import { ArticleRefBadge } from '../../modules/tables/cells/articleCellTemplate';
import { AppointmentLinePayersCell } from '../../modules/tables/cells/AppointmentLinePayersCell';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import { AppointmentLineEditor } from './AppointmentLineEditor';
import { openMovementLinesDialog, openParcDevicesDialog } from './openAppointmentDialogs';

const keyOf = (line: EntityRecord) => String(line.Id);
const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);

/**
 * Creates a line of the appointment locally: the appointment line's defaults, the caller's
 * fields, then the article as a change of its own so that the article rules fill the line.
 */
export function createAppointmentLine(appointmentId: string | null | undefined, fields: Record<string, unknown>): string {
  if (!appointmentId) throw new Error('appointmentId requis pour créer une ligne');
  const store = getStoreByName('appointmentLine')!;
  const { ArticleId: articleId, ...own } = fields;
  const defaults = callCore<EntityRecord>('appointmentLineDefaults', appointmentId);
  const id = store.createItemLocally({ ...defaults, ...own, AppointmentId: appointmentId });
  if (typeof articleId === 'string' && articleId !== '') store.updateItemLocally(id, { ArticleId: articleId });
  return id;
}

function runCommand(appointmentId: string, command: string, params: Record<string, unknown> | null): Record<string, unknown> | null {
  const current = getStoreByName('appointment')!.getById(appointmentId);
  return current ? getStoreByName('appointment')!.run<Record<string, unknown> | null>('executeCommandRule', current, command, params) : null;
}

/** "Ajouter le parc": the contract's devices, else the site's park; "Pas de contrat particulier" when nothing came. */
function addParcLines(appointmentId: string, t: (key: string) => string): void {
  const appointment = getStoreByName('appointment')!.getById(appointmentId);
  if (!appointment) return;
  let answer: Record<string, unknown> | null;
  if (textOf(appointment.ContractId)) answer = runCommand(appointmentId, 'appointment-add-contract-lines', { withDevices: true });
  else if (appointment.UnderContract === true) return void notify.info(t('lines.noPrivateContract'));
  else answer = runCommand(appointmentId, 'appointment-add-parc-lines', { withDevices: true });
  if (answer?._createdCount === 0) notify.info(t('lines.noPrivateContract'));
}

/**
 * The appointment's lines beside the article and comment libraries and the line editor: new
 * lines after the selected one, a line crossed out with its subtree, the six line tools
 * judged by the appointment's locks.
 */
export function AppointmentLinesDrawer({ appointmentId }: { appointmentId: string }) {
  const { t } = useTranslation('appointmentSheet');
  const labelOf = useFieldLabeler('appointmentLine');
  const lines = getStoreByName('appointmentLine');
  const rows = useFilteredStore(lines, 'AppointmentId', appointmentId);
  const data = useMemo(() => [...rows], [rows]);
  const sidebar = useQuotationSidebarState({ entityType: 'appointment', entityId: appointmentId });
  const update = useActionAccess('appointment', 'update', appointmentId);
  const isReadOnly = update.level !== AccessLevel.Modify;
  const appointment = useStoreItem(getStoreByName('appointment'), appointmentId);
  const links = useStoreVersion(getStoreByName('invoicePayingClient'));
  const changedPayers = useMemo(() => new Set(callCore<string[]>('changedPayerLineIds')), [links]);
  const [placed, setPlaced] = useState<{ rowId: string; tick: number } | null>(null);
  const [picking, setPicking] = useState(false);
  const columns = useMemo<TableColumn[]>(() => {
    const out: TableColumn[] = ['Label', 'Quantity', 'UnitSalePrice', 'Discount', 'UnitNetPrice', 'TotalAmount'].map((key) => ({
      key,
      header: labelOf(key),
      sortable: false,
      width: key === 'Label' ? '320px' : '110px',
      ...(key === 'Label' ? {} : { type: 'number' as const, align: 'right' as const }),
    }));
    out.push({
      key: 'Payers',
      header: t('lines.payers'),
      sortable: false,
      width: '180px',
      render: (_v, record) => (
        <span data-payers-cell={String(record.Id)} data-modified={changedPayers.has(String(record.Id)) || undefined} className={changedPayers.has(String(record.Id)) ? 'italic text-warning' : ''}>
          <AppointmentLinePayersCell lineId={String(record.Id)} />
        </span>
      ),
    });
    return out;
  }, [labelOf, t, changedPayers]);
  const insertion = useHierarchicalLineInsertion({
    data,
    selectedLineId: sidebar.selectedLineId,
    createLine: (fields) => createAppointmentLine(appointmentId, fields),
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
  const commentConditions = useCommentTemplateConditions('ForIntervention', textOf(appointment?.AgencyId));
  const addComment = (id: string, comment: EntityRecord) => applyCommentTemplateToLine('appointmentLine', lines, id, String(comment.Id));
  const onAddArticle = (article: EntityRecord) => void insertion.addLine({ ArticleId: String(article.Id) });
  const onAddComment = (comment: EntityRecord) => addComment(insertion.addLine({ Type: 'C' }), comment);
  const onExternalDrop = (drop: ExternalDrop) => {
    if (isReadOnly) return;
    const record = drop.payload as EntityRecord | null;
    if (!record || typeof record.Id !== 'string') return;
    const siblings = data.filter((l) => (l.ParentId ?? null) === drop.target.parentId && !lines?.isItemDeleted(String(l.Id))).length;
    const target = { ...drop.target, insertIndex: Math.max(0, Math.min(drop.target.insertIndex, siblings)) };
    if (drop.kind === SIDEBAR_DRAG_KINDS.ARTICLE) insertion.dropItemAtTarget({ ArticleId: record.Id }, target);
    else if (drop.kind === SIDEBAR_DRAG_KINDS.COMMENT) addComment(insertion.dropItemAtTarget({ Type: 'C' }, target), record);
  };
  const scope = useMemo(() => ({ AppointmentId: appointmentId }), [appointmentId]);
  const renderDragGhost = (line: EntityRecord) => (
    <span className="flex items-center gap-2" data-drag-ghost>
      {lines && <HierarchicalLineNumber store={lines} lineId={String(line.Id)} scope={scope} />}
      {textOf(line.ArticleId) && typeof getStoreByName('article')?.getById(String(line.ArticleId))?.Reference === 'string' && <ArticleRefBadge articleId={String(line.ArticleId)} />}
      <span>{textOf(line.Label) ?? t('lines.noLabel')}</span>
    </span>
  );
  const access = {
    addParcLines: useActionAccess('appointment', 'addParcLines', appointmentId),
    addContractLines: useActionAccess('appointment', 'addContractLines', appointmentId),
    addMovementLines: useActionAccess('appointment', 'addMovementLines', appointmentId),
    addQuotationLines: useActionAccess('appointment', 'addQuotationLines', appointmentId),
    createParcDevices: useActionAccess('appointment', 'createParcDevices', appointmentId),
    addCommentLine: useActionAccess('appointment', 'addCommentLine', appointmentId),
  };
  const tools: TableExtraAction[] = (
    [
      ['addParcLines', Wrench, () => addParcLines(appointmentId, t)],
      ['addContractLines', FileText, () => void runCommand(appointmentId, 'appointment-add-contract-lines', { withDevices: false })],
      ['addMovementLines', PackagePlus, () => void openMovementLinesDialog(appointmentId)],
      ['addQuotationLines', CopyPlus, () => setPicking(true)],
      ['createParcDevices', ClipboardList, () => openParcDevicesDialog(appointmentId)],
      ['addCommentLine', MessageSquarePlus, () => insertion.addLine({ Type: 'C' })],
    ] as const
  )
    .filter(([id]) => access[id].level !== AccessLevel.None)
    .map(([id, icon, onClick]) => {
      const refused = isReadOnly || access[id].level !== AccessLevel.Modify;
      return {
        id,
        icon: createElement(icon, { size: 16 }),
        tooltip: refused && access[id].reasonKey ? (translateAccessReason(access[id].reasonKey) ?? t(`lines.${id}`)) : t(`lines.${id}`),
        variant: id === 'addCommentLine' ? 'btn-ghost text-warning' : 'btn-ghost',
        disabled: refused,
        onClick,
      };
    });
  const focusRowRequest = !placed || (sidebar.focusRowRequest && sidebar.focusRowRequest.tick > placed.tick) ? sidebar.focusRowRequest : placed;
  const siteClientId = textOf(appointment?.SiteClientId);
  return (
    <div className="flex h-full min-h-0 gap-2 p-2" data-appointment-lines-drawer={appointmentId} data-read-only={isReadOnly || undefined}>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="min-h-0 flex-1" data-testid="appointment-lines">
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
        renderLineEditor={(id) => <AppointmentLineEditor lineId={id} />}
        renderArticleLibrary={() => <ArticleLibraryTab onAddArticle={isReadOnly ? undefined : onAddArticle} />}
        renderCommentLibrary={() => <CommentLibraryTab onAddComment={isReadOnly ? undefined : onAddComment} queryConditions={commentConditions} />}
      />
      <QuotationLinesPickerModal
        isOpen={picking}
        title={t('lines.addQuotationLines')}
        preselectAll
        loadableCommentsOnly
        showDepositOption
        siteClientId={siteClientId}
        defaultQuotationId={textOf(appointment?.QuotationId) ?? undefined}
        onClose={() => setPicking(false)}
        onConfirm={(quotationId, selectedLineIds, deposit) => {
          setPicking(false);
          if (selectedLineIds.length === 0) return;
          runCommand(appointmentId, 'appointment-add-quotation-lines', {
            quotationId,
            selectedLineIds: [...selectedLineIds],
            ...(deposit ? { depositAmount: deposit.amount } : {}),
          });
        }}
      />
    </div>
  );
}
