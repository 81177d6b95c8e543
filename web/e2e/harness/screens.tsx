// The whole page, signed in against the devserver, with the entity sheets the shell
// registers: the tests open sheets, write records and set preferences through `window.screens`.
import i18next from 'i18next';
import '../../src/index.css';
import '../../src/modules/theme/styles/fonts';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { installStoreMessageBoxes } from '../../src/kit/dialogs/installStoreMessageBoxes';
import { ENTITY_LIST_CONFIGS } from '../../src/modules/lists/config/ENTITY_LIST_CONFIGS';
import { listActionHandlers } from '../../src/modules/lists/state/listActionHandlers';
import { installRealtime } from '../../src/modules/realtime/state/installRealtime';
import { installActionLogRecorder } from '../../src/modules/activityLog/state/installActionLogRecorder';
import { useActivityLogStore } from '../../src/modules/activityLog/state/useActivityLogStore';
import { workspaceMounted } from '../../src/utils/afterWorkspacePaint';
import { useAuthStore } from '../../src/modules/session/state/useAuthStore';
import { openSheet } from '../../src/modules/tabs/hooks/useTabNavigation';
import { openTabById } from '../../src/modules/tabs/utils/openTabById';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { setConfigValue } from '../../src/modules/userConfig/state/setConfigValue';
import { sessionLink } from '../../src/data/transport/sessionLink';
import { getConfigValue } from '../../src/modules/userConfig/state/getConfigValue';
import { saveClientAddress } from '../../src/screens/clients/ClientAddressesTable';
import { openPeriodicGenerationModal } from '../../src/screens/clients/openPeriodicGenerationModal';
import { saveSupplierContact } from '../../src/screens/suppliers/SupplierContactsTab';
import { startPage } from '../../src/shell/utils/startPage';
import { installViewSlots } from '../../src/modules/views/state/installViewSlots';

const store = (endpoint: string) => getStoreByName(endpoint)!;

const screens = {
  openSheet,
  openTabById,
  sessionReady: () => useAuthStore.getState().isSessionReady,
  tabs: () => useTabsStore.getState().tabs.map((t) => ({ id: t.id, title: t.title, isPinned: t.isPinned })),
  activeTabId: () => useTabsStore.getState().activeTabId,
  /** How many entries this window's action log holds. */
  logEntryCount: () => useActivityLogStore.getState().entries.length,
  record: (endpoint: string, id: string) => store(endpoint).getById(id) ?? null,
  isChanged: (endpoint: string, id: string) => store(endpoint).collectTreeChanges(id).length > 0,
  /**
   * A record created and saved here, holding the given values over the defaults its creation
   * rules set; answers its id.
   */
  async create(endpoint: string, values: Record<string, unknown>): Promise<string> {
    const id = store(endpoint).createItemLocally(values);
    // Only what a rule changed is written again: writing a field runs its rules once more.
    const made = store(endpoint).getById(id)!;
    const changed = Object.fromEntries(Object.entries(values).filter(([k, v]) => made[k] !== v));
    if (Object.keys(changed).length > 0) store(endpoint).updateItemLocally(id, changed);
    await store(endpoint).save(id);
    return id;
  },
  update: (endpoint: string, id: string, values: Record<string, unknown>) => store(endpoint).updateItemLocally(id, values),
  /** Runs a list's toolbar action on one cached record, as its button does. */
  listAction: async (endpoint: string, actionId: string, id: string) => {
    await listActionHandlers.get(endpoint, actionId)?.([store(endpoint).getById(id)!], { filterTree: null });
  },
  /** The first records of a store's server list, loaded into the store. */
  loadRecords: async (endpoint: string, pageSize: number) => {
    const answer = await store(endpoint).getAll(pageSize, 1);
    return answer.itemIds.map((id) => store(endpoint).getById(id)!).filter(Boolean);
  },
  /** Runs a list's toolbar action on cached records (none for no selection) under a list filter tree. */
  listActionOn: async (endpoint: string, actionId: string, ids: string[], filterTree: unknown = null) => {
    const records = ids.map((id) => store(endpoint).getById(id)!);
    await listActionHandlers.get(endpoint, actionId)?.(records, { filterTree: filterTree as never });
  },
  /** Loads the first page of an entity into its store. */
  loadPage: async (endpoint: string, pageSize: number) => (await store(endpoint).getAll(pageSize, 1)).itemIds.length,
  /** Whether the record is one created in the page and not saved yet. */
  isCreated: (endpoint: string, id: string) => store(endpoint).isItemCreated(id),
  /** Whether a list's toolbar action is disabled for that selection of records. */
  listActionDisabled: (endpoint: string, actionId: string, records: Record<string, unknown>[]) => {
    const disabled = ENTITY_LIST_CONFIGS[endpoint]?.toolbarActions?.find((a) => a.id === actionId)?.disabled;
    return typeof disabled === 'function' ? disabled(records) : disabled === true;
  },
  /** The id of the first cached record with that value in that field. */
  findRecord: (endpoint: string, field: string, value: unknown) => {
    const found = store(endpoint).getItems().find((r) => r[field] === value);
    return found ? String(found.Id) : null;
  },
  /** The id of the server's first record of that entity, or null. */
  firstId: async (endpoint: string) => (await store(endpoint).getAll(1, 1)).itemIds[0] ?? null,
  /** How many records of the store were created in the page and not saved. */
  createdCount: (endpoint: string) => store(endpoint).createdItemIds.size,
  saveClientAddress,
  /** The periodic planning dialog for every client of an agency, as the planning list opens it. */
  openPeriodicGenerationForAll: () => openPeriodicGenerationModal(),
  /** The transport sees no token (as signed out) until `restoreToken`; the session itself stays. */
  dropToken: () => sessionLink.setAccessTokenProvider(() => null),
  restoreToken: () => sessionLink.setAccessTokenProvider(() => useAuthStore.getState().token),
  /** Switches the interface language. */
  setLanguage: (language: string) => i18next.changeLanguage(language),
  /** A record created in the page only, never saved; answers its id. */
  createLocal: (endpoint: string, values: Record<string, unknown>) => store(endpoint).createItemLocally(values),
  /** What the page holds as changed (created, modified, deleted) under that record. */
  changes: (endpoint: string, id: string) => store(endpoint).collectTreeChanges(id),
  isDeleted: (endpoint: string, id: string) => store(endpoint).isItemDeleted(id),
  /** How many cached records not marked for deletion have that value in that field. */
  liveRows: (endpoint: string, field: string, value: unknown) =>
    store(endpoint).getItems().filter((r) => r[field] === value && !store(endpoint).isItemDeleted(String(r.Id))).length,
  /** How many cached records have that value in that field. */
  rows: (endpoint: string, field: string, value: unknown) => store(endpoint).getItems().filter((r) => r[field] === value).length,
  saveSupplierContact,
  /** The stock lines of a vehicle, as the page holds them. */
  stockOf: (vehicleId: string) => store('vehicleStock').getItems().filter((r) => r.VehicleId === vehicleId),
  setAskSaveOnTabClose: (mode: 'never' | 'always' | 'onError') => setConfigValue('askSaveOnTabClose', mode),
  askSaveOnTabClose: () => getConfigValue('askSaveOnTabClose'),
  /** The signed-in user's configuration value of a key, as the screens read it; setting one leaves it unsaved. */
  config: (key: string) => getConfigValue(key as never) as unknown,
  setConfig: (key: string, value: unknown) => setConfigValue(key as never, value as never),
  /** Sets a company parameter and saves it (its record made when there is none); '' clears it. */
  async setParameter(name: string, value: string, type: string) {
    const parameters = store('parameter');
    const found = parameters.getItems().find((p) => p.Name === name);
    const id = found ? String(found.Id) : parameters.createItemLocally({ Name: name, Value: value, Type: type });
    if (found) parameters.updateItemLocally(id, { Value: value, Type: type });
    await parameters.saveScoped([id]);
  },
  /** Deletes saved records, as a list's deletion does. */
  async remove(endpoint: string, ids: string[]) {
    for (const id of ids) store(endpoint).markForDeletion(id);
    await store(endpoint).saveScoped(ids);
  },
  ids: (endpoint: string) => store(endpoint).getItems().map((r) => String(r.Id)),
  /** Records deleted by someone else: the hub's deletion, as it reaches the page. */
  forget: (endpoint: string, ids: string[]) => store(endpoint).deleteFromWebSocket(ids),
  /** Benchmarks: a tab closed, a store emptied, the size of a store's cache. */
  closeTab: (id: string) => useTabsStore.getState().closeTab(id),
  fetchCount: async (endpoint: string, pageSize: number) => (await store(endpoint).fetchRaw({ page: 1, pageSize })).data.length,
  storeSize: (endpoint: string) => store(endpoint).itemsCache.size,
  /** A navigation request to the parameter page, as a link would make it. */
  navigateParameters: (navigateTo: Record<string, unknown>) => useTabsStore.getState().updateTab('parameters', { props: { navigateTo } }),
};

declare global {
  interface Window {
    screens: typeof screens;
  }
}

window.screens = screens;
installRealtime();
installActionLogRecorder();
// No workspace here: the hubs start after this page's next frame, as after a workspace's.
workspaceMounted();
installStoreMessageBoxes();
// The lines tables' views and filters dialog, as the shell installs it.
installViewSlots();
void startPage();
