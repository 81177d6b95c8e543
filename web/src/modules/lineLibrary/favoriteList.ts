/** A list of favourites in the user's order. */
export type FavoriteList = readonly { id: string }[];

export function addFavorite(list: FavoriteList, id: string): FavoriteList {
  return list.some((f) => f.id === id) ? list : [...list, { id }];
}
export function removeFavorite(list: FavoriteList, id: string): FavoriteList {
  return list.some((f) => f.id === id) ? list.filter((f) => f.id !== id) : list;
}
export function toggleFavorite(list: FavoriteList, id: string): FavoriteList {
  return list.some((f) => f.id === id) ? removeFavorite(list, id) : addFavorite(list, id);
}
/** Moves the first entry to the place of the second; the same list when either is missing or both are one. */
export function reorderFavorites(list: FavoriteList, fromId: string, toId: string): FavoriteList {
  const from = list.findIndex((f) => f.id === fromId);
  const to = list.findIndex((f) => f.id === toId);
  if (from < 0 || to < 0 || from === to) return list;
  const next = [...list];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved!);
  return next;
}
