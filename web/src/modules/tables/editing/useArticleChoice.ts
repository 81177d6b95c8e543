import { useEffect, useRef } from 'react';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { preloadCompositeComponents } from '../../../kit/search/preloadCompositeComponents';

/**
 * The choice of an article for the line `itemId`: an empty choice goes through at once;
 * otherwise a composite article's components are loaded first, and only the latest choice
 * counts. When the editor has meanwhile closed or moved to another row, the id is written
 * straight into the line store for the row it was chosen on.
 */
export function useArticleChoice(lineStore: string, field: string, itemId: string, onChange: (value: unknown) => void): (chosen: unknown) => void {
  const latest = useRef(0);
  const shown = useRef({ itemId, mounted: true, onChange });
  shown.current.itemId = itemId;
  shown.current.onChange = onChange;
  useEffect(() => {
    shown.current.mounted = true;
    return () => {
      shown.current.mounted = false;
    };
  }, []);
  return (chosen: unknown) => {
    const ticket = ++latest.current;
    if (chosen === null || chosen === undefined || chosen === '') {
      shown.current.onChange(null);
      return;
    }
    const row = shown.current.itemId;
    void preloadCompositeComponents([String(chosen)])
      .catch(() => false)
      .then(() => {
        if (ticket !== latest.current) return;
        if (shown.current.mounted && shown.current.itemId === row) shown.current.onChange(chosen);
        else getStoreByName(lineStore)?.updateItemLocally(row, { [field]: chosen });
      });
  };
}
