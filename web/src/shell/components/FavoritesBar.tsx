// The favourites row under the tab bar: one button per favourite tab, reordered by dragging,
// renamed or removed from its own small menu.
import { useState } from 'react';
import { useDragReorder } from '../../kit/drag/useDragReorder';
import { useTranslation } from 'react-i18next';
import { type FavoriteTab, useFavoriteTabs } from '../../modules/tabs/hooks/useFavoriteTabs';
import { resolveTabComponent } from '../../modules/tabs/utils/tabRegistry';
import { lazyPart } from '../../utils/lazyPart';
import { TabIconView } from './TabIconView';

const NameDialog = lazyPart(async () => (await import('./NameDialog')).NameDialog, { name: 'NameDialog' });

export function FavoritesBar() {
  const { t } = useTranslation('tabs');
  const { favorites, openFavorite, reorderFavorites, renameFavorite, removeFavorite } = useFavoriteTabs();
  const [menu, setMenu] = useState<{ favorite: FavoriteTab; x: number; y: number } | null>(null);
  const [renaming, setRenaming] = useState<FavoriteTab | null>(null);
  const [bar, setBar] = useState<HTMLDivElement | null>(null);
  useDragReorder(bar, { onReorder: reorderFavorites });
  if (favorites.length === 0) return null;
  return (
    <div ref={setBar} className="flex h-8 shrink-0 items-center gap-1 overflow-x-auto border-b border-base-300 bg-base-100 px-2" data-testid="favorites-bar">
      {favorites.map((favorite) => (
        <button
          key={favorite.tabId}
          type="button"
          data-favorite-id={favorite.tabId}
          data-dnd-item={favorite.tabId}
          className={`btn btn-ghost btn-xs max-w-44 shrink-0 gap-1 font-normal`}
          title={favorite.label || undefined}
          onClick={() => openFavorite(favorite)}
          onContextMenu={(e) => {
            e.preventDefault();
            setMenu({ favorite, x: e.clientX, y: e.clientY });
          }}
        >
          <TabIconView tabId={favorite.tabId} icon={resolveTabComponent(favorite.tabId)?.icon} size={14} />
          {favorite.label && <span className="truncate">{favorite.label}</span>}
        </button>
      ))}
      {menu && (
        <div className="fixed inset-0 z-[900]" onMouseDown={() => setMenu(null)}>
          <ul className="fixed w-52 rounded-box border border-base-300 bg-base-100 py-1 shadow-xl" style={{ left: menu.x, top: menu.y }} onMouseDown={(e) => e.stopPropagation()}>
            <li>
              <button type="button" className="w-full px-3 py-1.5 text-left text-sm hover:bg-base-200" onClick={() => (setRenaming(menu.favorite), setMenu(null))}>
                {t('favorites.rename')}
              </button>
            </li>
            <li>
              <button type="button" className="w-full px-3 py-1.5 text-left text-sm hover:bg-base-200" onClick={() => (removeFavorite(menu.favorite.tabId), setMenu(null))}>
                {t('favorites.remove')}
              </button>
            </li>
          </ul>
        </div>
      )}
      {renaming && (
        <NameDialog
          title={t('favorites.renameTitle')}
          initialValue={renaming.label}
          confirmLabel={t('favorites.rename')}
          onCancel={() => setRenaming(null)}
          onConfirm={(label) => {
            renameFavorite(renaming.tabId, label);
            setRenaming(null);
          }}
        />
      )}
    </div>
  );
}
