// What the saved-filter and saved-view stores share: the list of the user's records of one
// list type, and the record selected in each list, kept for the user in this browser's storage
// too, so that a list opens again after a reload with the view (and its sort) or the filters
// last applied, not only with the favourite.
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
  /** `keep` false: for this session only (a list taking the favourite as it opens chooses nothing). */
  setSelectedId(listType: string, id: string, keep?: boolean): void;
  clearSelectedId(listType: string): void;
  /** Forgets the selection of every list. */
  clearAllSelectedIds(): void;
  saveAll(): ReturnType<EntityStore['saveAll']>;
}

export type PreferenceStoreHook<Ops> = (<T>(selector: (state: Ops) => T) => T) & { getState(): Ops };

/** The browser's storage, when the page may use it. */
function browserStorage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

/** The selections a user left in the lists, by list type, as kept in the browser; none when unreadable. */
function storedSelection(key: string): Record<string, string> {
  try {
    const parsed: unknown = JSON.parse(browserStorage()?.getItem(key) ?? '{}');
    if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return {};
    return Object.fromEntries(Object.entries(parsed).filter((e): e is [string, string] => typeof e[1] === 'string'));
  } catch {
    return {};
  }
}

function keepSelection(key: string, selection: Readonly<Record<string, string>>): void {
  try {
    const storage = browserStorage();
    if (Object.keys(selection).length === 0) storage?.removeItem(key);
    else storage?.setItem(key, JSON.stringify(selection));
  } catch {
    // A full or refused storage only loses the selection at the next reload.
  }
}

export function createPreferenceStore<Extra extends object>(
  endpoint: string,
  extra: (store: () => EntityStore) => Extra,
): PreferenceStoreHook<PreferenceStoreOperations & Extra> {
  const store = () => getStoreByName(endpoint)!;
  const selection = createStore<{ selectedIds: Readonly<Record<string, string>> }>(() => ({ selectedIds: {} }));
  // Per user: another user signing in on this browser finds his own.
  const storageKey = () => {
    const userId = currentUserId();
    return userId === null ? null : `vorlane_${endpoint}_selection_${userId}`;
  };
  const remember = (change: (kept: Record<string, string>) => Record<string, string>) => {
    const key = storageKey();
    if (key !== null) keepSelection(key, change(storedSelection(key)));
  };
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
    getSelectedId(listType) {
      const chosen = selection.getState().selectedIds[listType];
      if (chosen !== undefined) return chosen;
      const key = storageKey();
      return key === null ? null : (storedSelection(key)[listType] ?? null);
    },
    setSelectedId(listType, id, keep = true) {
      if (keep) remember((kept) => ({ ...kept, [listType]: id }));
      selection.setState((s) => ({ selectedIds: { ...s.selectedIds, [listType]: id } }));
    },
    clearSelectedId(listType) {
      remember(({ [listType]: _dropped, ...rest }) => rest);
      if (!(listType in selection.getState().selectedIds)) return;
      selection.setState((s) => {
        const { [listType]: _dropped, ...rest } = s.selectedIds;
        return { selectedIds: rest };
      });
    },
    clearAllSelectedIds() {
      remember(() => ({}));
      selection.setState({ selectedIds: {} });
    },
    saveAll: () => store().saveAll(),
  };
  const all = Object.defineProperties(extra(store), Object.getOwnPropertyDescriptors(operations)) as PreferenceStoreOperations & Extra;
  const sources = [(wake: () => void) => store().mirror.subscribe(wake), selection.subscribe];
  function useSelected<T>(selector: (state: PreferenceStoreOperations & Extra) => T): T {
    return useStoresSelector(sources, () => selector(all));
  }
  return Object.assign(useSelected, { getState: () => all });
}
