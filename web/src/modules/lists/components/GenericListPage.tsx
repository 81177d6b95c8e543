// The list screen of one entity: its table fed by the list state, with the filters and
// presets, the entry's toolbar actions judged by the locks, opening records' sheets (double
// click in front, middle click behind, Enter on the selection in selection order), creation
// that opens the new record's sheet when the user wants it, the filter side panel and the
// live preview of the selection.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { useInterfaceLanguage } from '../../../kit/hooks/useInterfaceTranslation';
import { GenericTable } from '../../tables/components/GenericTable';
import type { TableExtraAction, TableSelectionChange } from '../../tables/components/GenericTableProps';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import { filterContent } from '../../tables/filters/filterContent';
import { useConfigValue } from '../../userConfig/hooks/useConfigValue';
import { useUserFilterPreferencesStore } from '../../userConfig/state/useUserFilterPreferencesStore';
import type { ViewPreset } from '../../views/utils/viewPresetTypes';
import type { EntityListConfig } from '../config/EntityListConfig';
import { useListOpening } from '../hooks/useListOpening';
import { type ListOpening, useListPage } from '../hooks/useListPage';
import { listPageSlots } from '../state/listPageSlots';
import { openLivePreview } from '../utils/openLivePreview';
import { openRecordSheet } from '../utils/openRecordSheet';
import { toolbarActionToExtraButton } from '../utils/toolbarActionToExtraButton';

const NO_TEMPLATES = { entity: [], selection: [] };

export function GenericListPage({ config }: { config: EntityListConfig }) {
  const opening = useListOpening({ entityEndpoint: config.endpoint });
  return opening ? <OpenedListPage config={config} opening={opening} /> : null;
}

function OpenedListPage({ config, opening }: { config: EntityListConfig; opening: ListOpening }) {
  const { endpoint } = config;
  const onOpenItem = useMemo(
    () => (config.sheet ? (record: EntityRecord, activate: boolean) => openRecordSheet(config, record, activate) : undefined),
    [config],
  );
  const list = useListPage({ entityEndpoint: endpoint, enableLocalEditing: true, onOpenItem, opening });
  const openSheetOnCreate = useConfigValue('openSheetOnCreate');
  const sidebarMode = useConfigValue('tableSidebarFiltersMode');
  const [sidebarCollapsed, setSidebarCollapsed] = useState(false);
  const [chooserOpen, setChooserOpen] = useState(false);

  // The selection is kept outside the render cycle; only "is anything selected" re-renders.
  const selection = useRef<ReadonlySet<string>>(new Set());
  const [hasSelection, setHasSelection] = useState(false);
  const onSelectionChange = useCallback((change: TableSelectionChange) => {
    selection.current = change.selectedRows;
    setHasSelection(change.selectedRows.size > 0);
  }, []);

  const presetRecords = useUserFilterPreferencesStore((s) => s.getByType(endpoint).map((r) => ({ Id: String(r.Id), Name: String(r.Name ?? '') })));
  const filterPresets = useMemo<ViewPreset[]>(
    () => presetRecords.map((r) => ({ id: r.Id, name: r.Name, isDefault: false, isHardcoded: false, isDeleted: false })),
    [presetRecords],
  );
  const { filterConfig, handleFilterChange } = list;
  const onApplyFilterPreset = useCallback(
    (presetId: string) => {
      const record = useUserFilterPreferencesStore.getState().store.getById(presetId);
      if (!filterConfig || !record) return;
      const content = typeof record.Content === 'string' ? record.Content : null;
      handleFilterChange(filterContent.restore(content, filterConfig.specs), filterContent.storedSpecs(content, filterConfig.specs), presetId);
    },
    [filterConfig, handleFilterChange],
  );

  const { handleCreateItem } = list;
  const onCreateItem = useCallback(
    (initialValues: Record<string, unknown>, options: { openSheet?: boolean } = {}) => {
      const id = handleCreateItem?.(initialValues) ?? '';
      if (id && options.openSheet !== false && config.sheet && openSheetOnCreate) {
        const record = getStoreByName(endpoint)?.getById(id);
        if (record) openRecordSheet(config, record, true);
      }
      return id;
    },
    [handleCreateItem, config, endpoint, openSheetOnCreate],
  );

  const { currentFilterTree } = list;
  // The actions' names are read when the getter runs: read again once the language changes.
  const language = useInterfaceLanguage();
  const extraActions = useMemo(() => {
    const defs = config.toolbarActions;
    if (!defs || defs.length === 0) return undefined;
    return ({ selectedRows }: TableSelectionChange): TableExtraAction[] => {
      const store = getStoreByName(endpoint);
      const records: EntityRecord[] = [];
      for (const id of selectedRows) {
        const r = store?.getById(id);
        if (r) records.push(r);
      }
      const context = { filterTree: currentFilterTree.Conditions.length > 0 ? currentFilterTree : null };
      return defs.map((d) => toolbarActionToExtraButton(d, endpoint, records, context));
    };
  }, [config, endpoint, currentFilterTree, language]);

  const templates = listPageSlots.templatesOf?.(endpoint) ?? NO_TEMPLATES;
  const isPreviewDisabled = !hasSelection || (templates.entity.length === 0 && templates.selection.length === 0);
  const onPreview = useCallback(() => {
    const ids = [...selection.current];
    if (ids.length === 0) return;
    if (templates.selection.length > 0 && (ids.length > 1 || templates.entity.length === 0)) {
      setChooserOpen(true);
      return;
    }
    const record = getStoreByName(endpoint)?.getById(ids[0]!);
    if (record) openLivePreview({ kind: 'entity', entityType: endpoint, entityId: String(record.Id) }, config.getSheetTitle(record));
  }, [templates, endpoint, config]);
  const onPickTemplate = useCallback(
    (templateId: string) => {
      setChooserOpen(false);
      const template = templates.selection.find((t) => t.id === templateId);
      openLivePreview({ kind: 'report', templateId, entityType: endpoint, entityIds: [...selection.current] }, template?.label ?? templateId);
    },
    [templates, endpoint],
  );

  if (list.error) {
    return (
      <div className="flex h-full w-full items-center justify-center p-6" data-testid="list-error">
        <div role="alert" className="alert alert-error max-w-xl">
          <span>{list.error}</span>
        </div>
      </div>
    );
  }

  const showSidebar = sidebarMode === 'fromView' ? list.sidebarFilters : sidebarMode === 'forceOn';
  const { FilterSidebar, TableConfigModal, TemplateChooser } = listPageSlots;
  const allowSave = config.allowSave !== false;
  const allowDelete = config.allowDelete !== false;
  const hasSheet = config.sheet !== null;

  const table = (
    <GenericTable
      {...list.tableProps}
      data={list.data}
      columns={list.columns}
      keyExtractor={list.keyExtractor}
      pagination={list.pagination}
      sortState={list.sortProps.sortState}
      onSortChange={list.sortProps.onSortChange}
      filterSpecs={list.filterSpecs}
      activeFilters={list.activeFilters}
      onFilterChange={(filters: ActiveFilter[]) => handleFilterChange(filters)}
      filterPresets={filterPresets}
      onApplyFilterPreset={onApplyFilterPreset}
      currentFilterPresetId={list.currentFilterPresetId}
      onMarkForDeletion={allowDelete ? list.markForDeletion : undefined}
      onUnmarkForDeletion={allowDelete ? list.unmarkForDeletion : undefined}
      compact={list.isCompact}
      onSaveItem={allowSave ? list.save : undefined}
      onSave={allowSave ? list.saveAll : undefined}
      onRowDoubleClick={hasSheet ? list.handleRowDoubleClick : undefined}
      onRowMiddleClick={hasSheet ? list.handleRowMiddleClick : undefined}
      onOpenMultiple={hasSheet ? list.handleOpenMultiple : undefined}
      onOpenConfig={list.openConfigModal}
      onCreateItem={config.allowCreate !== false ? onCreateItem : undefined}
      onRevertAll={list.revertAll}
      onRefresh={list.onRefresh}
      isRefreshing={list.isRefreshing}
      extraActions={extraActions}
      onPreview={onPreview}
      isPreviewDisabled={isPreviewDisabled}
      onSelectionChange={onSelectionChange}
    />
  );

  return (
    <div className="card flex h-full w-full flex-col bg-base-100 p-2" data-testid="generic-list-page" data-endpoint={endpoint}>
      {showSidebar && FilterSidebar ? (
        <div className="flex h-full min-h-0 gap-4">
          <div className="min-w-0 flex-1">{table}</div>
          <FilterSidebar
            filterSpecs={list.filterSpecs}
            activeFilters={list.activeFilters}
            onFilterChange={handleFilterChange}
            isCollapsed={sidebarCollapsed}
            onToggleCollapse={() => setSidebarCollapsed((c) => !c)}
          />
        </div>
      ) : (
        <div className="h-full min-h-0">{table}</div>
      )}
      {TableConfigModal && list.isConfigModalOpen && (
        <TableConfigModal
          isOpen={list.isConfigModalOpen}
          onClose={list.closeConfigModal}
          entityName={endpoint}
          allColumns={list.hardcodedColumns}
          onApplyView={list.applyView as (args: never) => void}
          showSidebarFiltersOption
          filterSpecs={list.allFilterSpecs}
          defaultFilterKeys={filterConfig?.defaultFilters ?? []}
          onApplyFilters={handleFilterChange}
        />
      )}
      {TemplateChooser && chooserOpen && (
        <TemplateChooser
          isOpen={chooserOpen}
          templates={templates.selection}
          selectionCount={selection.current.size}
          onPick={onPickTemplate}
          onClose={() => setChooserOpen(false)}
        />
      )}
    </div>
  );
}
