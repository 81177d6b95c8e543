// The workspace with the entity lists over the real data layer and the WebAssembly core, for
// end-to-end tests against the devserver: `listsHarness.signIn` opens a session, loads the
// user's stores and shows the tab bar and tab contents; tabs are opened by id as the shell
// opens them.
import i18next from 'i18next';
import { createRoot } from 'react-dom/client';
import '../../src/index.css';
import { loadCore } from '../../src/core/loadCore';
import { applyCoreChanges } from '../../src/data/stores/applyCoreChanges';
import { performRequest } from '../../src/data/transport/performRequest';
import { preloadAllStores } from '../../src/data/preload/preloadAllStores';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { sessionLink } from '../../src/data/transport/sessionLink';
import { initI18n } from '../../src/kit/texts/i18n';
import { ENTITY_LIST_CONFIGS } from '../../src/modules/lists/config/ENTITY_LIST_CONFIGS';
import { listActionHandlers } from '../../src/modules/lists/state/listActionHandlers';
import { type FilterSidebarProps, listPageSlots } from '../../src/modules/lists/state/listPageSlots';
import { LOCAL_MODIFIED_ROWS_FILTER } from '../../src/modules/tables/filters/LOCAL_MODIFIED_ROWS_FILTER';
import { useAuthStore } from '../../src/modules/session/state/useAuthStore';
import { ARTICLE_HISTORY_TABLES } from '../../src/modules/tables/server/articleHistory/ARTICLE_HISTORY_TABLES';
import { buildSwitchTab } from '../../src/modules/tables/server/buildSwitchTab';
import { SwitchTableTabs } from '../../src/modules/tables/server/SwitchTableTabs';
import { openSheet } from '../../src/modules/tabs/hooks/useTabNavigation';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { openTabById } from '../../src/modules/tabs/utils/openTabById';
import { registerTabScreen } from '../../src/modules/tabs/utils/tabScreens';
import { setConfigValue } from '../../src/modules/userConfig/state/setConfigValue';
import { Workspace } from '../../src/shell/components/Workspace';
import { registerShellScreens } from '../../src/shell/utils/registerShellScreens';
import * as coreOps from '../../src/core/ops.generated';

/**
 * A stand-in for the filter side panel (its real one comes with the filter screens): a text
 * filter on the list's first text field, and the modified-rows filter, applied through the
 * list page's own filter change.
 */
function TestFilterSidebar({ filterSpecs, onFilterChange }: FilterSidebarProps) {
  const text = filterSpecs.find((s) => s.type === 'text' && !s.isLocalFilter);
  return (
    <aside className="flex w-48 flex-col gap-2" data-testid="test-filter-sidebar">
      {text && (
        <input
          data-testid="test-text-filter"
          className="input input-sm"
          onKeyDown={(e) => {
            if (e.key === 'Enter') onFilterChange([{ id: 'text', spec: text, operator: 'Contains', value: e.currentTarget.value }]);
          }}
        />
      )}
      <button type="button" className="btn btn-sm" data-testid="test-modified-filter" onClick={() => onFilterChange([{ id: 'mod', spec: LOCAL_MODIFIED_ROWS_FILTER, value: true }])}>
        Brouillon
      </button>
    </aside>
  );
}

/** An article's history tabs, as its sheet shows them. */
function ArticleHistory({ articleId }: { articleId: string }) {
  const tabs = ARTICLE_HISTORY_TABLES.map((config) => buildSwitchTab(config, i18next.t(`articleSheet:${config.labelKey}`)));
  return (
    <div className="h-full p-2" data-testid="article-history">
      <SwitchTableTabs tabs={tabs} scope={articleId} defaultTabId="factures" />
    </div>
  );
}

async function signIn(userId: string, token: string): Promise<void> {
  sessionLink.setAccessTokenProvider(() => token);
  useAuthStore.setState({
    token,
    isAuthenticated: true,
    isSessionReady: true,
    user: { id: userId, username: 'admin', email: '', role: 'admin', customerId: 'demo', customerName: 'Démo', lastLogin: new Date().toISOString() },
  });
  await preloadAllStores({ id: userId });
  registerShellScreens();
  listPageSlots.FilterSidebar = TestFilterSidebar;
  registerTabScreen('ArticleHistoryHarness', ArticleHistory);
  createRoot(document.getElementById('root')!).render(<Workspace />);
}

const listsHarness = {
  signIn,
  getStoreByName,
  openTabById,
  openArticleHistory: (articleId: string) =>
    useTabsStore.getState().openTab({ id: `article-history-${articleId}`, title: 'Historique', component: ArticleHistory, props: { articleId } }),
  openSheet: (endpoint: string, id: string) => openSheet(endpoint, id),
  tabs: () => useTabsStore.getState().tabs.map((t) => ({ id: t.id, title: t.title })),
  activeTabId: () => useTabsStore.getState().activeTabId,
  closeTab: (id: string) => useTabsStore.getState().closeTab(id),
  /**
   * Milliseconds from opening a list tab to its first `rows` rows rendered: the page fetched
   * with its relations, applied to the stores and drawn. The list's store is emptied first.
   */
  /** Milliseconds of the page query alone (request, answer applied to the stores), for comparison. */
  async timePageQuery(endpoint: string, relations: string[]): Promise<{ ms: number; request: number; core: number; copy: number }> {
    const store = getStoreByName(endpoint)!;
    store.reset();
    const started = performance.now();
    const start = coreOps.getAll(endpoint, { pageSize: 50, page: 1, relations, filterTree: null, orderBy: null });
    applyCoreChanges();
    const answer = await performRequest(start.request!, `GET ${endpoint}`);
    const received = performance.now();
    coreOps.finishGetAll(endpoint, start.ticket!, answer);
    const finished = performance.now();
    applyCoreChanges();
    const copied = performance.now();
    return { ms: copied - started, request: received - started, core: finished - received, copy: copied - finished };
  },
  async timeListOpen(tabId: string, endpoint: string, rows: number): Promise<{ ms: number; rows: number; afterAnswer: number; request: number; frames: string[] }> {
    useTabsStore.getState().closeTab(tabId);
    getStoreByName(endpoint)!.reset();
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 50)));
    performance.clearResourceTimings();
    // The frames of the open (long animation frames: over 50 ms), for BENCH_EACH.
    const frames: PerformanceEntry[] = [];
    const frameObserver = typeof PerformanceObserver !== 'undefined' && PerformanceObserver.supportedEntryTypes.includes('long-animation-frame') ? new PerformanceObserver((list) => frames.push(...list.getEntries())) : null;
    frameObserver?.observe({ type: 'long-animation-frame' });
    performance.mark('list-open-start');
    const started = performance.now();
    // The rows are watched from DOM changes rather than by polling every frame, which would
    // keep the page drawing frames while the answer comes in.
    const drawn = () => {
      const page = document.querySelector(`[data-testid="generic-list-page"][data-endpoint="${endpoint}"]`);
      const shown = page ? new Set([...page.querySelectorAll('td[data-item-id]')].map((td) => td.getAttribute('data-item-id'))).size : 0;
      if (shown >= rows) return shown;
      // A screen shorter than the page shows the rows its grid has room for (the virtual
      // window); the page is there once the grid is as tall as all its rows.
      const grid = page?.querySelector<HTMLElement>('[data-table-grid]');
      const row = page?.querySelector('tbody tr[data-index]');
      if (!grid || !row || shown === 0) return 0;
      const height = row.getBoundingClientRect().height;
      return grid.scrollHeight >= rows * height && shown >= Math.min(rows, Math.floor(grid.clientHeight / height)) ? shown : 0;
    };
    let timer: ReturnType<typeof setTimeout> | undefined;
    const shown = await new Promise<number>((resolve, reject) => {
      const observer = new MutationObserver(() => {
        const count = drawn();
        if (count === 0) return;
        observer.disconnect();
        clearTimeout(timer);
        resolve(count);
      });
      observer.observe(document.body, { childList: true, subtree: true });
      timer = setTimeout(() => {
        observer.disconnect();
        reject(new Error(`the rows were not drawn after 30 s`));
      }, 30_000);
      openTabById(tabId);
    });
    // The rows count as drawn once the next frame's style, layout and paint are done: a message
    // posted from the frame's callback is handled after them.
    await new Promise<void>((resolve) =>
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(null);
      }),
    );
    const done = performance.now();
    performance.mark('list-open-end');
    frameObserver?.takeRecords().forEach((e) => frames.push(e));
    frameObserver?.disconnect();
    const fetch = performance
      .getEntriesByType('resource')
      .filter((e) => e.name.endsWith(`/${endpoint.toLowerCase()}/fetch`))
      .at(-1) as PerformanceResourceTiming | undefined;
    return {
      ms: done - started,
      rows: shown,
      request: fetch ? fetch.responseEnd - fetch.startTime : NaN,
      afterAnswer: fetch ? done - fetch.responseEnd : NaN,
      frames: frames.map((f) => {
        const loaf = f as PerformanceEntry & { renderStart: number; styleAndLayoutStart: number; scripts: { invoker: string; duration: number; startTime: number }[] };
        const at = (t: number) => (t - started).toFixed(1);
        const scripts = loaf.scripts.map((x) => `${x.invoker.slice(0, 40)}@${at(x.startTime)}+${x.duration.toFixed(0)}`).join(', ');
        return `frame ${at(f.startTime)}+${f.duration.toFixed(0)} render@${at(loaf.renderStart)} style@${at(loaf.styleAndLayoutStart)} [${scripts}]`;
      }),
    };
  },
  configs: ENTITY_LIST_CONFIGS,
  listActionHandlers,
  setConfigValue,
};

declare global {
  interface Window {
    listsHarness: typeof listsHarness;
    listsHarnessReady: Promise<unknown>;
  }
}

window.listsHarness = listsHarness;
window.listsHarnessReady = Promise.all([loadCore(), initI18n(i18next, { lng: 'fr' })]);
