// The line table in Chromium: quotation lines (a few levels, composites holding pieces) in a
// HierarchicalGenericTable under the document-line policy, an empty line table, an article
// card of the side panel, and the tab bar with five tabs. What the tables write and what the
// cards drop is handed to the test through `window.lineHarness`.
import '../../src/index.css';
import i18next from 'i18next';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import type { EntityRecord } from '../../src/core/coreTypes';
import { loadCore } from '../../src/core/loadCore';
import { GenericCard } from '../../src/kit/cards/GenericCard';
import { DraggableSidebarCard } from '../../src/kit/drag/DraggableSidebarCard';
import { LINE_TABLE_ROW_OVERSCAN } from '../../src/kit/drag/LINE_TABLE_ROW_OVERSCAN';
import { LINE_TREE_TABLE_OPTIONS } from '../../src/modules/lines/utils/LINE_TREE_TABLE_OPTIONS';
import { renderSidebarDragPreview } from '../../src/kit/drag/renderSidebarDragPreview';
import { useRowDragStore } from '../../src/kit/drag/useRowDragStore';
import { initI18n } from '../../src/kit/texts/i18n';
import type { ExternalDrop } from '../../src/modules/lines/components/HierarchicalDragController';
import { HierarchicalGenericTable } from '../../src/modules/lines/components/HierarchicalGenericTable';
import type { HierarchyPolicy } from '../../src/kit/lines/HierarchyPolicy';
import { lineTree } from '../../src/modules/lines/utils/lineTree';
import type { SortState } from '../../src/modules/tables/components/GenericTableProps';
import type { TableColumn } from '../../src/modules/tables/columns/TableColumn';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { TabBar } from '../../src/shell/components/TabBar';
import { manyQuotationLines, QUOTATION_LINES } from './lineTableFixtures';

type Update = { id: string; updates: Record<string, unknown> };

const harness = {
  lines: [] as EntityRecord[],
  /** Every batch of writes of a move, in order. */
  writes: [] as Update[][],
  drops: [] as ExternalDrop[],
  setSort: (_sort: SortState | null) => {},
  tabIds: () => useTabsStore.getState().tabs.map((t) => t.id),
  /** From now on, the keys each change of the row-drag state changed; `stop` answers them. */
  watchDrag() {
    const changes: string[][] = [];
    let before = useRowDragStore.getState() as unknown as Record<string, unknown>;
    const unsubscribe = useRowDragStore.subscribe(() => {
      const after = useRowDragStore.getState() as unknown as Record<string, unknown>;
      changes.push(Object.keys(after).filter((key) => !Object.is(after[key], before[key])));
      before = after;
    });
    return { stop: () => (unsubscribe(), changes) };
  },
  /** The shared row-drag state without its operations. */
  dragState: () => JSON.parse(JSON.stringify(useRowDragStore.getState())) as Record<string, unknown>,
};

declare global {
  interface Window {
    lineHarness: typeof harness;
  }
}
window.lineHarness = harness;

const COLUMNS: TableColumn[] = [
  { key: 'Label', header: 'Libellé', sortable: true, width: '320px' },
  { key: 'Type', header: 'Type', sortable: true, width: '80px' },
  { key: 'SaleUnitPrice', header: 'Prix', type: 'number', sortable: true, width: '100px', align: 'right' },
];
const keyOf = (line: EntityRecord) => String(line.Id);
const ARTICLE = { Id: 'art-1', Reference: 'VASE-12', Label: 'Vase d’expansion 12 L', Type: 'P' };

function apply(lines: EntityRecord[], updates: Update[]): EntityRecord[] {
  const byId = new Map(updates.map((u) => [u.id, u.updates]));
  return lines.map((l) => (byId.has(keyOf(l)) ? { ...l, ...byId.get(keyOf(l)) } : l));
}

// `?policy=composites`: the page's own rules instead of the document-line ones: lines go only
// to the top or under a composite line, and no card may be dropped.
const COMPOSITES_ONLY: HierarchyPolicy = {
  ...LINE_TREE_TABLE_OPTIONS,
  drop: undefined,
  canDrop: (_line, parent) => parent === null || parent.Type === 'O',
  canDropExternal: () => false,
};

function LineTables({ initial, policy }: { initial: EntityRecord[]; policy: HierarchyPolicy }) {
  const [lines, setLines] = useState(initial);
  const [empty, setEmpty] = useState<EntityRecord[]>([]);
  const [sort, setSort] = useState<SortState | null>(null);
  harness.lines = lines;
  harness.setSort = setSort;
  const insert = (current: EntityRecord[], drop: ExternalDrop) => {
    harness.drops.push(drop);
    const article = drop.payload as typeof ARTICLE;
    const placed = lineTree.dropItemAtTarget(current, { Id: `new-${harness.drops.length}`, Type: article.Type, Label: article.Label }, drop.target);
    return [...current, placed.fields as EntityRecord];
  };
  return (
    <div className="flex gap-4 p-4" style={{ height: 620 }}>
      <div className="flex flex-col gap-2" style={{ width: 220 }}>
        <DraggableSidebarCard
          item={ARTICLE}
          CardComponent={GenericCard}
          cardProps={{ children: <div className="p-2 text-sm">{ARTICLE.Label}</div>, id: 'article-card' }}
          dragData={{ type: 'article' }}
        />
      </div>
      <div data-testid="lines-table" style={{ width: 760, height: 600 }}>
        <HierarchicalGenericTable
          data={lines}
          columns={COLUMNS}
          keyExtractor={keyOf}
          policy={policy}
          rowOverscan={LINE_TABLE_ROW_OVERSCAN}
          sortState={sort}
          onSortChange={setSort}
          onUpdateItemsBatch={(updates) => {
            harness.writes.push(updates);
            setLines((current) => apply(current, updates));
          }}
          onExternalDrop={(drop) => setLines((current) => insert(current, drop))}
          renderExternalDragGhost={renderSidebarDragPreview}
        />
      </div>
      <div data-testid="empty-table" style={{ width: 560, height: 300 }}>
        <HierarchicalGenericTable
          data={empty}
          columns={COLUMNS.slice(0, 2)}
          keyExtractor={keyOf}
          policy={LINE_TREE_TABLE_OPTIONS}
          rowOverscan={LINE_TABLE_ROW_OVERSCAN}
          onUpdateItemsBatch={(updates) => setEmpty((current) => apply(current, updates))}
          onExternalDrop={(drop) => setEmpty((current) => insert(current, drop))}
          renderExternalDragGhost={renderSidebarDragPreview}
        />
      </div>
    </div>
  );
}

async function start() {
  await loadCore();
  await initI18n(i18next, { lng: 'fr' });
  const params = new URLSearchParams(location.search);
  const count = Number(params.get('lines') ?? 0);
  for (const n of [1, 2, 3, 4, 5]) useTabsStore.getState().openTab({ id: `tab-${n}`, title: `Onglet ${n}`, component: null });
  createRoot(document.getElementById('root')!).render(
    <div className="flex h-screen flex-col">
      <div style={{ width: 1000 }}>
        <TabBar />
      </div>
      <LineTables
        initial={count > 0 ? manyQuotationLines(count) : QUOTATION_LINES}
        policy={params.get('policy') === 'composites' ? COMPOSITES_ONLY : LINE_TREE_TABLE_OPTIONS}
      />
    </div>,
  );
}

(window as unknown as { lineHarnessReady: Promise<void> }).lineHarnessReady = start();
