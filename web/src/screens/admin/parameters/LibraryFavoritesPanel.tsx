// The library's favourites: the user's favourite articles and comment templates, in order,
// reordered by dragging, removed or added; every change is written to the user's
// configuration and saved at once.
import { GripVertical, X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreSelector } from '../../../data/hooks/useStoreSelector';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { useConfigValue } from '../../../modules/userConfig/hooks/useConfigValue';
import { setConfigValue } from '../../../modules/userConfig/state/setConfigValue';
import { userConfigStore } from '../../../modules/userConfig/state/userConfigStore';

type FavoriteKey = 'favoriteArticles' | 'favoriteComments';

function write(key: FavoriteKey, ids: string[]): void {
  try {
    setConfigValue(key, ids.map((id) => ({ id })));
    void userConfigStore()
      .saveAll()
      .catch(() => undefined);
  } catch {
    // Nobody signed in: nothing to keep.
  }
}

export function LibraryFavoritesPanel() {
  return (
    <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
      <FavoriteList configKey="favoriteArticles" storeName="article" titleKey="favorites.articles" addKey="favorites.addArticle" />
      <FavoriteList configKey="favoriteComments" storeName="comment" titleKey="favorites.comments" addKey="favorites.addComment" />
    </div>
  );
}

function FavoriteList({ configKey, storeName, titleKey, addKey }: { configKey: FavoriteKey; storeName: string; titleKey: string; addKey: string }) {
  const { t } = useTranslation('parameterPage');
  const ids = useConfigValue(configKey).map((f) => f.id);
  const store = getStoreByName(storeName);
  useStoreSelector(store, (s) => s.getItems(), Object.is, []);
  const [dragged, setDragged] = useState<string | null>(null);
  const missing = ids.filter((id) => !store?.getById(id));
  const missingKey = missing.join(',');
  useEffect(() => {
    // Favourites not in the cache come in one query.
    if (!store || missingKey === '') return;
    const list = missingKey.split(',');
    void store
      .fetchRaw({ filterTree: { Operator: 'AND', Conditions: [{ Rule: { Id: list.join(',') } }] }, pageSize: list.length, page: 1 })
      .then(({ data }) => store.addItemsToCache(data))
      .catch(() => undefined);
  }, [store, missingKey]);
  const labelOf = (id: string) => {
    const record = store?.getById(id);
    if (!record) return t('favorites.unknown');
    const label = typeof record.Label === 'string' ? record.Label : '';
    return storeName === 'article' && typeof record.Reference === 'string' && record.Reference !== '' ? `${record.Reference} - ${label}` : label;
  };
  const move = (from: string, to: string) => {
    if (from === to) return;
    const next = ids.filter((id) => id !== from);
    next.splice(next.indexOf(to) + (ids.indexOf(from) < ids.indexOf(to) ? 1 : 0), 0, from);
    write(configKey, next);
  };
  return (
    <div className="flex flex-col gap-2" data-favorites={configKey}>
      <h5 className="text-sm font-semibold">{t(titleKey)}</h5>
      {ids.length === 0 ? (
        <p className="text-sm opacity-70">{t('favorites.empty')}</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {ids.map((id) => (
            <li
              key={id}
              draggable
              onDragStart={() => setDragged(id)}
              onDragOver={(e) => e.preventDefault()}
              onDrop={() => {
                if (dragged) move(dragged, id);
                setDragged(null);
              }}
              className="flex items-center gap-2 rounded border border-base-300 px-2 py-1 text-sm"
            >
              <GripVertical className="size-4 cursor-grab opacity-50" aria-hidden />
              <span className="flex-1 truncate">{labelOf(id)}</span>
              <button type="button" className="btn btn-ghost btn-xs" title={t('favorites.remove')} aria-label={t('favorites.remove')} onClick={() => write(configKey, ids.filter((x) => x !== id))}>
                <X className="size-3" aria-hidden />
              </button>
            </li>
          ))}
        </ul>
      )}
      <SmartCombobox
        inputSize="sm"
        storeName={storeName}
        placeholder={t(addKey)}
        value={null}
        onChange={(v) => {
          if (v === null || v === undefined || v === '') return;
          const id = String(v);
          if (!ids.includes(id)) write(configKey, [...ids, id]);
        }}
      />
    </div>
  );
}
