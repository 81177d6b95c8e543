import i18next from 'i18next';

/** The star's tooltip: remove from the favourites when it is one, add otherwise. */
export function favoriteTitle(isFavorite: boolean): string {
  return i18next.t(isFavorite ? 'sidebar:favorites.remove' : 'sidebar:favorites.add');
}
