import { useCallback, useMemo } from 'react';
import { useConfigValue } from '../userConfig/hooks/useConfigValue';
import { setConfigValue } from '../userConfig/state/setConfigValue';
import { userConfigStore } from '../userConfig/state/userConfigStore';
import * as lists from './favoriteList';

export type FavoriteKey = 'favoriteArticles' | 'favoriteComments';

/**
 * The signed-in user's favourite articles or comments, in their order (an unreadable value
 * reads as none). Every change writes the whole list and saves the preferences at once; a
 * failed save keeps the local value and says nothing.
 */
export function useUserConfigValue(key: FavoriteKey) {
  const favorites = useConfigValue(key) as lists.FavoriteList;
  const orderedIds = useMemo(() => favorites.map((f) => f.id), [favorites]);
  const write = useCallback(
    (change: (list: lists.FavoriteList) => lists.FavoriteList) => {
      const next = change(favorites);
      if (next === favorites) return;
      setConfigValue(key, next.map((f) => ({ id: f.id })));
      void userConfigStore()
        .saveAll()
        .catch(() => undefined);
    },
    [favorites, key],
  );
  return {
    favorites,
    orderedIds,
    isFavorite: useCallback((id: string) => favorites.some((f) => f.id === id), [favorites]),
    addFavorite: useCallback((id: string) => write((l) => lists.addFavorite(l, id)), [write]),
    removeFavorite: useCallback((id: string) => write((l) => lists.removeFavorite(l, id)), [write]),
    toggleFavorite: useCallback((id: string) => write((l) => lists.toggleFavorite(l, id)), [write]),
    reorderFavorites: useCallback((fromId: string, toId: string) => write((l) => lists.reorderFavorites(l, fromId, toId)), [write]),
  };
}
