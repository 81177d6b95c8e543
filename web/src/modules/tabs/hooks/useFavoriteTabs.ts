// The user's favourite tabs: the user-configuration value "favoriteTabs", saved on every change.
import { useMemo } from 'react';
import { useConfigValue } from '../../userConfig/hooks/useConfigValue';
import { getConfigValue } from '../../userConfig/state/getConfigValue';
import { setConfigValue } from '../../userConfig/state/setConfigValue';
import { userConfigStore } from '../../userConfig/state/userConfigStore';
import { openTabById } from '../utils/openTabById';

export interface FavoriteTab {
  tabId: string;
  label: string;
}

function write(favorites: FavoriteTab[]): void {
  try {
    setConfigValue('favoriteTabs', favorites);
    void userConfigStore()
      .saveAll()
      .catch(() => {});
  } catch {
    // Nobody signed in: nothing to keep.
  }
}

const current = (): FavoriteTab[] => [...getConfigValue('favoriteTabs')];

export const favoriteTabActions = {
  addFavorite(tabId: string, label: string) {
    const list = current();
    if (list.some((f) => f.tabId === tabId)) return;
    write([...list, { tabId, label }]);
  },
  renameFavorite(tabId: string, label: string) {
    write(current().map((f) => (f.tabId === tabId ? { ...f, label } : f)));
  },
  removeFavorite(tabId: string) {
    write(current().filter((f) => f.tabId !== tabId));
  },
  reorderFavorites(movedId: string, targetId: string) {
    const list = current();
    const from = list.findIndex((f) => f.tabId === movedId);
    const to = list.findIndex((f) => f.tabId === targetId);
    if (from < 0 || to < 0 || from === to) return;
    const [moved] = list.splice(from, 1);
    list.splice(to, 0, moved!);
    write(list);
  },
  /** The favourite's label names the button only: the tab gets its own title. */
  openFavorite(favorite: FavoriteTab) {
    openTabById(favorite.tabId);
  },
};

export function useFavoriteTabs() {
  const favorites = useConfigValue('favoriteTabs') as FavoriteTab[];
  return useMemo(
    () => ({ favorites, isFavorite: (tabId: string) => favorites.some((f) => f.tabId === tabId), ...favoriteTabActions }),
    [favorites],
  );
}
