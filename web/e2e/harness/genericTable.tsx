// Development page: a GenericTable over cached depot records of the WebAssembly core (10,000
// by default, `?rows=100000` for the benchmark, `?compact=1` for small rows), in one of two
// workspace tabs. End-to-end tests and bench/generic_table_scroll_bench.mjs drive it through
// `window.genericTableHarness`; no server is involved.
import i18next from 'i18next';
import { useCallback, useMemo, useState } from 'react';
import { createRoot } from 'react-dom/client';
import '../../src/index.css';
import { loadCore } from '../../src/core/loadCore';
import type { EntityRecord } from '../../src/core/coreTypes';
import { useStoreSelector } from '../../src/data/hooks/useStoreSelector';
import { applyCoreChanges } from '../../src/data/stores/applyCoreChanges';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { MODAL_LAYER_CLASS } from '../../src/kit/dialogs/MODAL_LAYER_CLASS';
import { TabIdProvider } from '../../src/kit/sheet/TabIdProvider';
import { initI18n } from '../../src/kit/texts/i18n';
import { flashCells } from '../../src/modules/realtime/utils/flashCells';
import type { TableColumn } from '../../src/modules/tables/columns/TableColumn';
import { GenericTable } from '../../src/modules/tables/components/GenericTable';
import type { TableSelectionChange } from '../../src/modules/tables/components/GenericTableProps';
import { rowRenderProbe } from '../../src/modules/tables/hooks/rowRenderProbe';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import * as coreOps from '../../src/core/ops.generated';

const params = new URLSearchParams(location.search);
const ROWS = Number(params.get('rows') ?? 10_000);
const COMPACT = params.get('compact') === '1';
const COLUMN_COUNT = Number(params.get('columns') ?? 6);
const STORE = 'depot';

const log = {
  copies: [] as string[],
  selections: [] as { rows: string[]; mode: string }[],
  opened: [] as string[][],
  doubleClicks: [] as string[],
  renders: new Map<string, number>(),
};

const COLUMNS: TableColumn[] = [
  { key: 'Code', header: 'Code', sortable: true, width: '110px' },
  { key: 'Name', header: 'Nom', sortable: true, width: '220px' },
  { key: 'City', header: 'Ville', sortable: true, width: '160px' },
  { key: 'Inventory', header: 'Inventaire', type: 'number', align: 'right', sortable: true, width: '110px' },
  { key: 'InventoryDate', header: 'Date inventaire', type: 'date', sortable: true, width: '140px' },
  { key: 'Locked', header: 'Verrouillé', type: 'boolean', align: 'center', sortable: false, editable: false },
];

const SHOWN_COLUMNS = COLUMNS.slice(0, COLUMN_COUNT);

const CITIES = ['Lyon', 'Marseille', 'Paris', 'Lille', 'Nantes', 'Brest', 'Fort-de-France'];

function records(count: number): Record<string, unknown>[] {
  return Array.from({ length: count }, (_, i) => ({
    Id: `d${i}`,
    Code: `DEP-${String(i).padStart(6, '0')}`,
    Name: `Dépôt ${i}`,
    City: CITIES[i % CITIES.length],
    Inventory: (i * 37) % 1000,
    InventoryDate: `2024-0${(i % 9) + 1}-1${i % 10}`,
    Locked: i % 5 === 0,
  }));
}

function DepotTable() {
  const store = getStoreByName(STORE)!;
  // The mirror changes its collections in place: read them again when their version moves.
  const itemsVersion = useStoreSelector(store, (s) => s.mirror.itemsVersion);
  const trackingVersion = useStoreSelector(store, (s) => s.mirror.trackingVersion);
  // As on a list page: the data holds the records read from the server, the rows created
  // here come through `createdItemIds` and the cache.
  const createdItemIds = useMemo(() => new Set(store.createdItemIds), [store, trackingVersion]);
  const data = useMemo(() => {
    const out = new Map<string, EntityRecord>();
    for (const [id, record] of store.itemsCache) if (!createdItemIds.has(id)) out.set(id, record);
    return out;
  }, [store, itemsVersion, createdItemIds]);
  const getCachedItem = useCallback((id: string) => store.getById(id), [store]);
  const insertionPositions = useStoreSelector(store, (s) => s.getInsertionPositions(), (a, b) => JSON.stringify(a) === JSON.stringify(b));
  const dirtyIds = useStoreSelector(store, (s) => [...s.modifiedItemIds], (a, b) => a.length === b.length && a.every((x, i) => x === b[i]));
  const onCreateItem = useCallback(
    (initial: Record<string, unknown>) => store.createItemLocally({ Code: 'NOUVEAU', Name: 'Nouveau dépôt', ...initial }),
    [store],
  );
  const registerInsertion = useCallback((id: string, after: string | null) => {
    if (after !== null) store.registerInsertion(id, after);
  }, [store]);
  const onSelectionChange = useCallback((change: TableSelectionChange) => {
    log.selections.push({ rows: [...change.selectedRows], mode: change.mode });
  }, []);
  return (
    <GenericTable
      data={data}
      columns={SHOWN_COLUMNS}
      keyExtractor={(r) => String(r.Id)}
      entityName={STORE}
      getCachedItem={getCachedItem}
      createdItemIds={createdItemIds}
      insertionPositions={insertionPositions}
      registerInsertion={registerInsertion}
      isCreatedItem={(id) => store.isItemCreated(id)}
      isCellModified={(id, field) => store.isFieldModified(id, field)}
      dirtyIds={dirtyIds}
      onUpdateItem={(id, changes) => store.updateItemLocally(id, changes)}
      onCreateItem={onCreateItem}
      onOpenMultiple={(keys) => log.opened.push([...keys])}
      onRowDoubleClick={(r) => log.doubleClicks.push(String(r.Id))}
      onSelectionChange={onSelectionChange}
      compact={COMPACT}
      onSave={async () => undefined}
    />
  );
}

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] ?? 0;
}

/**
 * Scrolls the grid from top to bottom, `stepPx` per frame. For each frame: the work of the
 * scroll (the virtual window's update, React's commit, style and layout, forced at once) and
 * the time between animation frames.
 */
async function scrollBench(stepPx: number) {
  const grid = document.querySelector<HTMLElement>('[data-table-grid]')!;
  grid.scrollTop = 0;
  await frame();
  await frame();
  const work: number[] = [];
  const script: number[] = [];
  const layout: number[] = [];
  const intervals: number[] = [];
  let last = await frame();
  const bottom = grid.scrollHeight - grid.clientHeight;
  while (grid.scrollTop < bottom) {
    const t0 = performance.now();
    grid.scrollTop = Math.min(bottom, grid.scrollTop + stepPx);
    grid.dispatchEvent(new Event('scroll'));
    const t1 = performance.now();
    grid.querySelector('tbody')!.getBoundingClientRect();
    const t2 = performance.now();
    work.push(t2 - t0);
    script.push(t1 - t0);
    layout.push(t2 - t1);
    const now = await frame();
    intervals.push(now - last);
    last = now;
  }
  const rendered = grid.querySelectorAll('tbody tr[data-index]').length;
  const lastIndex = Number(grid.querySelector('tbody tr[data-index]:last-of-type')?.getAttribute('data-index'));
  const stats = (v: number[]) => ({ p50: percentile(v, 50), p95: percentile(v, 95), max: Math.max(...v) });
  return { frames: work.length, work: stats(work), script: stats(script), layout: stats(layout), intervals: stats(intervals), rendered, lastIndex };
}

function Harness() {
  const activeTabId = useTabsStore((s) => s.activeTabId);
  const [shown, setShown] = useState(true);
  return (
    <div className="flex h-screen flex-col p-2">
      <div className="tabs tabs-box mb-2" role="tablist">
        {['t1', 't2'].map((id) => (
          <button key={id} type="button" role="tab" data-tab={id} className={`tab ${activeTabId === id ? 'tab-active' : ''}`} onClick={() => useTabsStore.setState({ activeTabId: id })}>
            {id === 't1' ? 'Dépôts' : 'Autre onglet'}
          </button>
        ))}
        <button type="button" className="btn btn-xs ml-4" data-testid="toggle-table" onClick={() => setShown((s) => !s)}>
          Monter / démonter
        </button>
      </div>
      <div className="min-h-0 flex-1" data-testid="table-host">
        <TabIdProvider tabId="t1">{shown && <DepotTable />}</TabIdProvider>
        <TabIdProvider tabId="t2">{activeTabId === 't2' && <p data-testid="other-tab">Autre contenu</p>}</TabIdProvider>
      </div>
    </div>
  );
}

async function start() {
  await loadCore();
  await initI18n(i18next, { lng: 'fr' });
  coreOps.loadRecords(STORE, records(ROWS));
  applyCoreChanges();
  useTabsStore.setState({ activeTabId: 't1' });
  // Copies are recorded (and still written when the page may).
  const write = navigator.clipboard?.writeText?.bind(navigator.clipboard);
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: { writeText: async (text: string) => { log.copies.push(text); await write?.(text).catch(() => undefined); } },
  });
  const store = getStoreByName(STORE)!;
  Object.assign(window, {
    genericTableHarness: {
      log,
      rows: ROWS,
      edit: (id: string, changes: Record<string, unknown>) => store.updateItemLocally(id, changes),
      /** A change from another user: the record as the server sends it, and its cells flagged. */
      remoteChange: (id: string, changes: Record<string, unknown>) => {
        coreOps.loadRecords(STORE, [{ ...store.getById(id), ...changes }]);
        applyCoreChanges();
        flashCells([{ id, fields: Object.keys(changes) }]);
      },
      flash: (id: string, fields: string[]) => flashCells([{ id, fields }]),
      create: () => store.createItemLocally({ Code: 'CRÉÉ', Name: 'Créé par le test' }),
      countRenders: () => {
        log.renders = new Map();
        rowRenderProbe.onRender = (key) => log.renders.set(key, (log.renders.get(key) ?? 0) + 1);
      },
      renders: () => Object.fromEntries(log.renders),
      scrollBench,
      openModal: () => {
        const layer = document.createElement('div');
        layer.className = MODAL_LAYER_CLASS;
        layer.setAttribute('data-testid', 'modal-layer');
        layer.innerHTML = '<div class="rounded bg-base-100 p-4">Fenêtre</div>';
        document.body.appendChild(layer);
      },
      closeModal: () => document.querySelector('[data-testid=modal-layer]')?.remove(),
    },
  });
  createRoot(document.getElementById('root')!).render(<Harness />);
}

(window as unknown as { genericTableHarnessReady: Promise<void> }).genericTableHarnessReady = start();
