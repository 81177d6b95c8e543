// Development page: a GenericTable over a few hundred cached collective-contract deadlines of
// the WebAssembly core, paged by 50, edited through the entity store (every tenth deadline
// from the fourth is invoiced, so its deletion is locked). `?view=strip` shows the same
// table in a panel whose width the test sets; `?view=sheet` shows it as a sub-table of a
// contract's sheet. End-to-end tests drive it through `window.tableEditingHarness`; no
// server is involved.
import i18next from 'i18next';
import { Printer, Send } from 'lucide-react';
import { useCallback, useMemo, useState } from 'react';
import { createRoot } from 'react-dom/client';
import '../../src/index.css';
import type { EntityRecord } from '../../src/core/coreTypes';
import { loadCore } from '../../src/core/loadCore';
import { useStoreSelector } from '../../src/data/hooks/useStoreSelector';
import { applyCoreChanges } from '../../src/data/stores/applyCoreChanges';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { EntitySheet } from '../../src/kit/entitySheet/EntitySheet';
import { TabIdProvider } from '../../src/kit/sheet/TabIdProvider';
import { initI18n } from '../../src/kit/texts/i18n';
import type { TableColumn } from '../../src/modules/tables/columns/TableColumn';
import { GenericTable } from '../../src/modules/tables/components/GenericTable';
import type { TablePagination } from '../../src/modules/tables/components/GenericTableProps';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import * as coreOps from '../../src/core/ops.generated';

const params = new URLSearchParams(location.search);
const VIEW = params.get('view') ?? 'list';
const ROWS = Number(params.get('rows') ?? 300);
const PAGE = 50;
const STORE = 'collectiveContractDeadline';
const CONTRACT = 'cc1';

const log = { saves: [] as { quantity: unknown; deleted: string[] }[], refreshes: 0, previews: 0, extras: [] as string[] };

const COLUMNS: TableColumn[] = [
  { key: 'Deadline', header: 'Échéance', type: 'date', sortable: true, width: '140px' },
  { key: 'Quantity', header: 'Quantité', type: 'number', align: 'right', sortable: true, width: '110px' },
  { key: 'AnnualPrice', header: 'Prix annuel', type: 'currency', align: 'right', sortable: true, width: '130px' },
  { key: 'Reviewed', header: 'Révisée', type: 'boolean', align: 'center', sortable: true, width: '100px' },
  { key: 'InvoiceId', header: 'Facture', sortable: false, editable: false, width: '140px' },
];

function records(count: number): Record<string, unknown>[] {
  return Array.from({ length: count }, (_, i) => ({
    Id: `dl${i}`,
    CollectiveContractId: CONTRACT,
    Deadline: `2026-${String((i % 12) + 1).padStart(2, '0')}-${String((i % 27) + 1).padStart(2, '0')}`,
    Quantity: i % 20,
    AnnualPrice: 100 + i,
    Reviewed: false,
    InvoiceId: i % 10 === 3 ? `inv${i}` : null,
  }));
}

/** In a sheet the sheet saves: the sub-table has no save of its own. */
function DeadlineTable({ sectionTitle, inSheet = false }: { sectionTitle?: string; inSheet?: boolean }) {
  const store = getStoreByName(STORE)!;
  const itemsVersion = useStoreSelector(store, (s) => s.mirror.itemsVersion);
  const trackingVersion = useStoreSelector(store, (s) => s.mirror.trackingVersion);
  const createdItemIds = useMemo(() => new Set(store.createdItemIds), [store, trackingVersion]);
  const allKeys = useMemo(() => [...store.itemsCache.keys()].filter((id) => !createdItemIds.has(id)), [store, itemsVersion, createdItemIds]);
  const data = useMemo(() => {
    const out = new Map<string, EntityRecord>();
    for (const id of allKeys) out.set(id, store.getById(id)!);
    return out;
  }, [store, allKeys, itemsVersion]);
  const [page, setPage] = useState(1);
  const totalPages = Math.max(1, Math.ceil(allKeys.length / PAGE));
  const pagination = useMemo<TablePagination>(
    () => ({
      displayedItemIds: allKeys.slice((page - 1) * PAGE, page * PAGE),
      currentPage: page,
      totalPages,
      isLoading: false,
      previousPage: () => setPage((p) => Math.max(1, p - 1)),
      nextPage: () => setPage((p) => Math.min(totalPages, p + 1)),
      goToPage: (p) => setPage(p),
    }),
    [allKeys, page, totalPages],
  );
  const insertionPositions = useStoreSelector(store, (s) => s.getInsertionPositions(), (a, b) => JSON.stringify(a) === JSON.stringify(b));
  const dirtyIds = useStoreSelector(store, (s) => [...s.modifiedItemIds], (a, b) => a.length === b.length && a.every((x, i) => x === b[i]));
  const [refreshing, setRefreshing] = useState(false);
  const extraActions = useMemo(
    () => [
      { id: 'print', icon: <Printer size={14} />, tooltip: 'Imprimer', onClick: () => log.extras.push('print') },
      { id: 'send', icon: <Send size={14} />, tooltip: 'Envoyer', onClick: () => log.extras.push('send') },
    ],
    [],
  );
  return (
    <GenericTable
      data={data}
      columns={COLUMNS}
      keyExtractor={(r) => String(r.Id)}
      pagination={pagination}
      entityName={STORE}
      sectionTitle={sectionTitle}
      getCachedItem={useCallback((id: string) => store.getById(id), [store])}
      createdItemIds={createdItemIds}
      insertionPositions={insertionPositions}
      registerInsertion={useCallback((id: string, after: string | null) => after !== null && store.registerInsertion(id, after), [store])}
      isCreatedItem={(id) => store.isItemCreated(id)}
      isCellModified={(id, field) => store.isFieldModified(id, field)}
      dirtyIds={dirtyIds}
      onUpdateItemsBatch={useCallback((list: { id: string; updates: Record<string, unknown> }[]) => store.updateItemsLocally(list), [store])}
      onCreateItem={useCallback(() => store.createItemLocally({ CollectiveContractId: CONTRACT, Reviewed: false, Quantity: 0 }), [store])}
      isMarkedForDeletion={(id) => store.isItemDeleted(id)}
      onMarkForDeletion={(id) => store.markForDeletion(id)}
      onUnmarkForDeletion={(id) => store.unmarkForDeletion(id)}
      onRevertAll={() => store.revertAllItems()}
      onSave={
        inSheet
          ? undefined
          : async () => {
              log.saves.push({ quantity: store.getById('dl0')?.Quantity, deleted: [...store.deletedItemIds] });
            }
      }
      onRefresh={() => {
        log.refreshes++;
        setRefreshing(true);
        setTimeout(() => setRefreshing(false), 300);
      }}
      isRefreshing={refreshing}
      onPreview={() => log.previews++}
      extraActions={extraActions}
      onOpenConfig={() => undefined}
    />
  );
}

function Harness() {
  const [stripWidth, setStripWidth] = useState(1100);
  Object.assign(harness, { setStripWidth });
  if (VIEW === 'strip')
    return (
      <div className="h-screen p-2">
        <div className="h-full" style={{ width: stripWidth }} data-testid="strip">
          <DeadlineTable />
        </div>
      </div>
    );
  if (VIEW === 'sheet')
    return (
      <div className="h-screen p-2">
        <EntitySheet endpoint="collectiveContract" entityId={CONTRACT} entityType="Contrat collectif" title="Contrat C1" save={() => log.saves.push({ quantity: getStoreByName(STORE)!.getById('dl0')?.Quantity, deleted: [] })}>
          <div className="h-[600px]">
            <DeadlineTable sectionTitle="Échéances" inSheet />
          </div>
        </EntitySheet>
      </div>
    );
  return (
    <div className="h-screen p-2">
      <DeadlineTable />
    </div>
  );
}

const harness = {
  log,
  record: (id: string) => getStoreByName(STORE)!.getById(id),
  isDeleted: (id: string) => getStoreByName(STORE)!.isItemDeleted(id),
  edit: (id: string, changes: Record<string, unknown>) => getStoreByName(STORE)!.updateItemLocally(id, changes),
  setStripWidth: (_: number) => undefined as void,
};

async function start() {
  await loadCore();
  await initI18n(i18next, { lng: 'fr' });
  coreOps.loadRecords('collectiveContract', [{ Id: CONTRACT, Reference: 'C1', Label: 'Contrat C1' }]);
  coreOps.loadRecords(STORE, records(ROWS));
  applyCoreChanges();
  useTabsStore.setState({ activeTabId: 't1' });
  Object.assign(window, { tableEditingHarness: harness });
  createRoot(document.getElementById('root')!).render(
    <TabIdProvider tabId="t1">
      <Harness />
    </TabIdProvider>,
  );
}

(window as unknown as { tableEditingHarnessReady: Promise<void> }).tableEditingHarnessReady = start();
