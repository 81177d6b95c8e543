// What the saved-filter and saved-view stores share: the list of the user's records of one
// list type, and the record selected in each list (kept in memory only).
import type { EntityRecord } from '../../../core/coreTypes';
import type { EntityStore } from '../../../data/stores/EntityStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { createStore } from '../../../utils/createStore';
import { useStoresSelector } from '../hooks/useStoresSelector';
import { currentUserId } from './currentUserId';

export interface PreferenceStoreOperations {
  readonly store: EntityStore;
  /** List type → the id of the record selected in that list. */
  readonly selectedIds: Readonly<Record<string, string>>;
  /** The cached records of that list type that belong to the signed-in user. */
  getByType(listType: string): EntityRecord[];
  getSelectedId(listType: string): string | null;
  setSelectedId(listType: string, id: string): void;
  clearSelectedId(listType: string): void;
  /** Forgets the selection of every list. */
  clearAllSelectedIds(): void;
  saveAll(): ReturnType<EntityStore['saveAll']>;
}

export type PreferenceStoreHook<Ops> = (<T>(selector: (state: Ops) => T) => T) & { getState(): Ops };

export function createPreferenceStore<Extra extends object>(
  endpoint: string,
  extra: (store: () => EntityStore) => Extra,
): PreferenceStoreHook<PreferenceStoreOperations & Extra> {
  const store = () => getStoreByName(endpoint)!;
  const selection = createStore<{ selectedIds: Readonly<Record<string, string>> }>(() => ({ selectedIds: {} }));
  const operations: PreferenceStoreOperations = {
    get store() {
      return store();
    },
    get selectedIds() {
      return selection.getState().selectedIds;
    },
    getByType(listType) {
      const userId = currentUserId();
      if (userId === null) return [];
      return store()
        .getItems()
        .filter((r) => r.ListType === listType && r.UserId === userId);
    },
    getSelectedId: (listType) => selection.getState().selectedIds[listType] ?? null,
    setSelectedId: (listType, id) => selection.setState((s) => ({ selectedIds: { ...s.selectedIds, [listType]: id } })),
    clearSelectedId(listType) {
      if (!(listType in selection.getState().selectedIds)) return;
      selection.setState((s) => {
        const { [listType]: _dropped, ...rest } = s.selectedIds;
        return { selectedIds: rest };
      });
    },
    clearAllSelectedIds: () => selection.setState({ selectedIds: {} }),
    saveAll: () => store().saveAll(),
  };
  const all = Object.defineProperties(extra(store), Object.getOwnPropertyDescriptors(operations)) as PreferenceStoreOperations & Extra;
  const sources = [(wake: () => void) => store().mirror.subscribe(wake), selection.subscribe];
  function useSelected<T>(selector: (state: PreferenceStoreOperations & Extra) => T): T {
    return useStoresSelector(sources, () => selector(all));
  }
  return Object.assign(useSelected, { getState: () => all });
}
