// Links to a record's sheet or an entity's list: the tab is opened here, or the window that
// already holds it comes forward, so one record is never edited in two tabs. An entity edited
// in the parameter page (a reference table) is shown there instead.
import i18next from 'i18next';
import { useMemo } from 'react';
import { setRecordLinks } from '../../../kit/search/recordLinks';
import { getStoreByName, hasStore } from '../../../data/stores/storeRegistry';
import { getEntityListConfig } from '../../../utils/getEntityListConfig';
import { useTabsStore } from '../state/useTabsStore';
import { windowTabRegistry } from '../state/windowTabRegistry';
import { entityTabTargets } from '../utils/entityTabTargets';
import { sheetTabId } from '../../../kit/sheet/sheetTabId';
import { resolveTabComponent } from '../utils/tabRegistry';
import { tabTitleFor } from '../utils/tabTitleFor';

const referenceTables = new Set<string>();
let referenceTableSource: (() => Iterable<string>) | null = null;

/** The parameter page names the entities it edits as reference tables. */
export function registerReferenceTables(entities: Iterable<string>): void {
  for (const entity of entities) referenceTables.add(entity);
}

/**
 * Where the reference tables are read from before the parameter page was ever opened in this
 * window: asked at the first link to an entity without a list of its own (the core holds the
 * page's catalogue and may not be loaded when the screens are registered).
 */
export function registerReferenceTableSource(source: () => Iterable<string>): void {
  referenceTableSource = source;
}

function isReferenceTable(entity: string): boolean {
  if (!referenceTables.has(entity) && referenceTableSource) {
    try {
      registerReferenceTables(referenceTableSource());
      referenceTableSource = null;
    } catch {
      // The core is not loaded yet: the next link asks again.
    }
  }
  return referenceTables.has(entity);
}

const PARAMETERS_TAB_ID = 'parameters';

function openParameterPlace(entity: string): void {
  const navigateTo = { section: 'tablesReference', subsection: 'tablesReference', entity, _ts: Date.now() };
  const holder = windowTabRegistry.findTabWindow(PARAMETERS_TAB_ID);
  if (holder) {
    void windowTabRegistry.activateTabInWindow(holder, PARAMETERS_TAB_ID, { navigateTo });
    return;
  }
  const store = useTabsStore.getState();
  const open = store.getTabById(PARAMETERS_TAB_ID);
  if (open) {
    store.setActiveTab(PARAMETERS_TAB_ID);
    store.updateTab(PARAMETERS_TAB_ID, { props: { ...open.props, navigateTo } });
    return;
  }
  const resolved = resolveTabComponent(PARAMETERS_TAB_ID)!;
  store.openTab({
    id: PARAMETERS_TAB_ID,
    title: i18next.t('navigationBoard:navigation.parameters'),
    component: resolved.component,
    icon: resolved.icon,
    props: { navigateTo },
  });
}

export function openList(entity: string): void {
  const target = entityTabTargets.byEndpoint(entity);
  if (!target) {
    if (isReferenceTable(entity)) openParameterPlace(entity);
    return;
  }
  const tabId = `${target.endpoint}s`;
  const holder = windowTabRegistry.findTabWindow(tabId);
  if (holder) {
    void windowTabRegistry.activateTabInWindow(holder, tabId);
    return;
  }
  const resolved = resolveTabComponent(tabId);
  if (!resolved) return;
  useTabsStore.getState().openTab({ id: tabId, title: tabTitleFor(tabId), component: resolved.component, icon: resolved.icon });
}

export async function openSheet(endpoint: string, id: string | number | null | undefined, props?: Record<string, unknown>): Promise<void> {
  if (id === null || id === undefined || id === '') return;
  const target = entityTabTargets.byEndpoint(endpoint);
  if (!target?.sheet) return;
  let storeKnown = false;
  try {
    storeKnown = hasStore(endpoint);
  } catch {
    storeKnown = false;
  }
  if (!storeKnown) return;
  const tabId = sheetTabId(target.endpoint, id);
  const holder = windowTabRegistry.findTabWindow(tabId);
  if (holder) {
    void windowTabRegistry.activateTabInWindow(holder, tabId);
    return;
  }
  const resolved = resolveTabComponent(tabId);
  if (!resolved) return;
  const record = getStoreByName(endpoint)?.getById(String(id));
  const config = await getEntityListConfig(endpoint).catch(() => undefined);
  const getSheetTitle = config?.getSheetTitle as ((record: unknown) => string) | undefined;
  const title =
    record && getSheetTitle ? getSheetTitle(record) : i18next.t(`entities:${endpoint}._label`, { defaultValue: endpoint });
  useTabsStore.getState().openTab({
    id: tabId,
    title,
    component: resolved.component,
    icon: resolved.icon,
    props: { entityId: String(id), ...props },
    closable: true,
  });
}

export function useTabNavigation() {
  return useMemo(() => ({ openList, openSheet }), []);
}

// The kit's fields link to records through this navigation.
setRecordLinks({ openSheet, openList });
