// The favourites' list changes: no duplicate, the user's order kept, a reorder onto itself or
// with an unknown id leaving the very same list (so nothing is written or saved).
import { describe, expect, it } from 'vitest';
import { addFavorite, type FavoriteList, removeFavorite, reorderFavorites, toggleFavorite } from './favoriteList';

const list: FavoriteList = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];
const ids = (l: FavoriteList) => l.map((f) => f.id);

describe('favourites', () => {
  it('moves, adds, removes and toggles in the user\'s order', () => {
    const cases: [string, FavoriteList, string[]][] = [
      ['a onto c', reorderFavorites(list, 'a', 'c'), ['b', 'c', 'a']],
      ['c onto a', reorderFavorites(list, 'c', 'a'), ['c', 'a', 'b']],
      ['add d', addFavorite(list, 'd'), ['a', 'b', 'c', 'd']],
      ['remove b', removeFavorite(list, 'b'), ['a', 'c']],
      ['toggle b', toggleFavorite(list, 'b'), ['a', 'c']],
      ['toggle d', toggleFavorite(list, 'd'), ['a', 'b', 'c', 'd']],
    ];
    for (const [name, result, expected] of cases) expect(ids(result), name).toEqual(expected);
  });

  it('changes nothing for a reorder onto itself, an unknown id, a present add or an absent remove', () => {
    for (const same of [reorderFavorites(list, 'b', 'b'), reorderFavorites(list, 'x', 'a'), reorderFavorites(list, 'a', 'x'), addFavorite(list, 'a'), removeFavorite(list, 'x')])
      expect(same).toBe(list);
  });
});
