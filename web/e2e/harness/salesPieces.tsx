// The signed-in page of the sheets harness with the sales pieces over a devserver quotation,
// until the quotation sheet holds them: the general tab (its client panel refusing a client
// blocked for input), the lines table with its sidebar and line editor, and the line commands.
import { useMemo, useState } from 'react';
import type { EntityRecord } from '../../src/core/coreTypes';
import { useFilteredStore } from '../../src/data/hooks/useFilteredStore';
import { useStoreItem } from '../../src/data/hooks/useStoreItem';
import { loadByIds } from '../../src/data/loading/loadByIds';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { LINE_TREE_TABLE_OPTIONS } from '../../src/modules/lines/utils/LINE_TREE_TABLE_OPTIONS';
import { useSheet } from '../../src/kit/entitySheet/useSheet';
import { FormProvider } from '../../src/kit/form/FormProvider';
import { ENTITY_LIST_CONFIGS } from '../../src/modules/lists/config/ENTITY_LIST_CONFIGS';
import { HierarchicalGenericTable } from '../../src/modules/lines/components/HierarchicalGenericTable';
import { QuotationInfoTab } from '../../src/modules/quotations/components/QuotationInfoTab';
import { QuotationLinesPickerModal } from '../../src/modules/quotations/components/QuotationLinesPickerModal';
import { QuotationLineEditor } from '../../src/modules/quotations/components/QuotationLineEditor';
import { QuotationSidebar } from '../../src/modules/quotations/components/QuotationSidebar';
import { useContractLineTool } from '../../src/modules/quotations/hooks/useContractLineTool';
import { useQuotationSidebarState } from '../../src/modules/quotations/hooks/useQuotationSidebarState';
import {
  applyAddContractLines,
  applyAddLinesFromQuotation,
  DEFAULT_RECOMPUTE_OPTIONS,
  recomputeQuotation,
  runWorkCompletion,
  type RecomputeOptions,
} from '../../src/modules/quotations/utils/quotationCommands';
import { useLineFocusStore } from '../../src/modules/reports/state/useLineFocusStore';
import type { TableColumn } from '../../src/modules/tables/columns/TableColumn';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { UserStampBadge } from '../../src/modules/users/components/UserStampBadge';
import { LINE_SIDEBAR_TABS } from '../../src/modules/quotations/utils/LINE_SIDEBAR_TABS';
import { getConfigValue } from '../../src/modules/userConfig/state/getConfigValue';
import { setConfigValue } from '../../src/modules/userConfig/state/setConfigValue';
import { installViewSlots } from '../../src/modules/views/state/installViewSlots';
import './screens';

// The line tables' configuration modal, as the application installs it.
installViewSlots();

const RELATIONS = ['quotationLine', 'bonus', 'reference'];
const COLUMNS: TableColumn[] = [
  { key: 'Label', header: 'Libellé', width: '260px', sortable: false },
  { key: 'Type', header: 'Type', width: '60px', sortable: false },
  { key: 'Position', header: 'Position', width: '90px', sortable: false },
  { key: 'Amount', header: 'Montant', type: 'number', width: '100px', align: 'right', sortable: false },
];
const keyOf = (line: EntityRecord) => String(line.Id);

function QuotationPiece({ entityId, readOnly = false }: { entityId: string; readOnly?: boolean }) {
  useSheet({ endpoint: 'quotation', id: entityId, relations: RELATIONS });
  const lines = getStoreByName('quotationLine');
  const quotation = useStoreItem(getStoreByName('quotation'), entityId);
  const rows = useFilteredStore(lines, 'QuotationId', entityId);
  const data = useMemo(() => [...rows], [rows]);
  const sidebar = useQuotationSidebarState({ entityType: 'quotation', entityId });
  const tool = useContractLineTool(entityId);
  pieces.sidebar = sidebar;
  return (
    <div className="flex flex-col gap-4 p-4" data-piece="quotation" data-quotation-id={entityId} data-read-only={readOnly ? 'true' : 'false'}>
      <div className="flex flex-wrap items-center gap-2" data-piece-toolbar>
        <button type="button" className="btn btn-sm" data-tool="addContractLines" onClick={() => void tool.openContract()}>
          Ajouter le contrat
        </button>
        <button type="button" className="btn btn-sm" data-tool="addDeviceParc" onClick={() => void tool.openParc()}>
          Ajouter le parc
        </button>
        <button type="button" className="btn btn-sm" data-tool="workCompletion" onClick={() => quotation && void runWorkCompletion(quotation)}>
          Fin des travaux
        </button>
        <span className="text-sm" data-quality-stamp>
          <UserStampBadge label="Contrôlé par" userId={typeof quotation?.QualityControlUserId === 'string' ? quotation.QualityControlUserId : null} date={typeof quotation?.QualityControlEntry === 'string' ? quotation.QualityControlEntry : null} />
        </span>
      </div>
      <FormProvider storeName="quotation" itemId={entityId} isReadOnly={readOnly}>
        <QuotationInfoTab />
      </FormProvider>
      <div className="flex gap-2" style={{ height: 560 }}>
        <div className="min-w-0 flex-1" data-testid="quotation-lines">
          <HierarchicalGenericTable
            data={data}
            columns={COLUMNS}
            keyExtractor={keyOf}
            policy={LINE_TREE_TABLE_OPTIONS}
            onUpdateItemsBatch={(updates) => lines?.updateItemsLocally(updates)}
            onRowDoubleClick={sidebar.handleRowDoubleClick}
            onSelectionChange={(keys) => sidebar.handleSelectionChange(keys)}
            focusRowRequest={sidebar.focusRowRequest}
          />
        </div>
        <FormProvider storeName="quotation" itemId={entityId} isReadOnly={readOnly}>
          <QuotationSidebar
            isCollapsed={sidebar.isSidebarCollapsed}
            onToggleCollapse={sidebar.toggleSidebar}
            selectedLineId={sidebar.selectedLineId}
            standbyLineId={data.length > 0 ? String(data[0]!.Id) : null}
            activeTab={sidebar.sidebarTab}
            onActiveTabChange={sidebar.setSidebarTab}
            isReadOnly={readOnly}
            renderLineEditor={(id) => <QuotationLineEditor lineId={id} />}
          />
        </FormProvider>
      </div>
      {tool.modal}
    </div>
  );
}

/** The lines picker alone in a tab, its confirmations kept for the test. */
function PickerPiece(props: { siteClientId?: string | null; defaultQuotationId?: string; preselectAll?: boolean; loadableCommentsOnly?: boolean; showDepositOption?: boolean }) {
  const [open, setOpen] = useState(true);
  const close = () => {
    pieces.pickerEvents.push(['close']);
    setOpen(false);
  };
  return <QuotationLinesPickerModal isOpen={open} {...props} onClose={close} onConfirm={(id, lines, deposit) => pieces.pickerEvents.push(['confirm', id, lines, deposit ?? null])} />;
}

const quotationOf = (id: string) => getStoreByName('quotation')!.getById(id)!;

const pieces = {
  sidebar: null as ReturnType<typeof useQuotationSidebarState> | null,
  pickerEvents: [] as unknown[][],
  openPicker: (props: Record<string, unknown>) => {
    pieces.pickerEvents = [];
    useTabsStore.getState().openTab({ id: `picker-${Math.random().toString(36).slice(2, 8)}`, title: 'Picker', component: PickerPiece, props, closable: true });
  },
  openQuotation: (id: string, readOnly = false) =>
    useTabsStore.getState().openTab({ id: `salesPiece-${id}${readOnly ? '-ro' : ''}`, title: `Devis ${id.slice(0, 6)}`, component: QuotationPiece, props: { entityId: id, readOnly }, closable: true }),
  /** The quotation's lines as the page holds them, in order key order, those marked for deletion left out. */
  lines: (quotationId: string) =>
    getStoreByName('quotationLine')!
      .getItems()
      .filter((l) => l.QuotationId === quotationId && !getStoreByName('quotationLine')!.isItemDeleted(String(l.Id)))
      .sort((a, b) => (String(a.Position) < String(b.Position) ? -1 : String(a.Position) > String(b.Position) ? 1 : 0)),
  addContractLines: (quotationId: string, contractId: string, withDevices: boolean) => applyAddContractLines(quotationOf(quotationId), contractId, withDevices),
  addLinesFromQuotation: (quotationId: string, sourceId: string, lineIds: string[]) => applyAddLinesFromQuotation(quotationOf(quotationId), sourceId, lineIds),
  recompute: (quotationId: string, options: Partial<RecomputeOptions> = {}) => recomputeQuotation(quotationOf(quotationId), { ...DEFAULT_RECOMPUTE_OPTIONS, ...options }),
  loadByIds,
  requestFocus: (entityType: string, entityId: string, lineId: string) => useLineFocusStore.getState().requestFocus({ entityType, entityId, lineId }),
  focusRequest: () => useLineFocusStore.getState().request,
  lineTab: () => pieces.sidebar?.setSidebarTab(LINE_SIDEBAR_TABS.LINE),
  /** Saved records loaded into their store, as a sheet opening them would. */
  load: async (endpoint: string, ids: string[]) => loadByIds(endpoint, ids),
  /** The server's first records of an entity, not cached. */
  fetch: async (endpoint: string, pageSize: number) => (await getStoreByName(endpoint)!.fetchRaw({ pageSize, page: 1 })).data,
  save: (endpoint: string, id: string) => getStoreByName(endpoint)!.save(id),
  /** Reverts a record, as the sheet's revert does. */
  revert: (endpoint: string, id: string) => getStoreByName(endpoint)!.revertItem(id),
  reset: (endpoint: string) => getStoreByName(endpoint)!.reset(),
  cache: (endpoint: string, values: Record<string, unknown>) => getStoreByName(endpoint)!.addItemToCache(values),
  /** The quotation list's toolbar over these records: each action's id, tooltip and disabled state. */
  listToolbar: (records: EntityRecord[]) =>
    ENTITY_LIST_CONFIGS.quotation!.toolbarActions!.map((a) => [a.id, a.tooltip, typeof a.disabled === 'function' ? a.disabled(records) : a.disabled === true] as const),
  /** Sets a company parameter in the page (its record made when the page has none); null clears it. The type is the parameter's ('decimal', 'boolean', 'string'). */
  setParameter: (name: string, value: unknown, type = 'decimal') => {
    const store = getStoreByName('parameter')!;
    const text = value === null || value === undefined ? '' : String(value);
    const found = store.getItems().find((p) => p.Name === name);
    if (found) store.updateItemLocally(String(found.Id), { Value: text, Type: type });
    else store.createItemLocally({ Name: name, Value: text, Type: type });
  },
  /** The signed-in user's configuration value of a key, as the screens read it; setting one leaves it unsaved. */
  config: (key: string) => getConfigValue(key as never) as unknown,
  setConfig: (key: string, value: unknown) => setConfigValue(key as never, value as never),
};

declare global {
  interface Window {
    salesPieces: typeof pieces;
  }
}
window.salesPieces = pieces;
