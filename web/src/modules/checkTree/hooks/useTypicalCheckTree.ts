// The catalogue's tree from the cached families, categories and typical checks, as the core builds it.
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../../data/hooks/useStoreCache';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { CheckTreeDisplayState, CheckTreeFilterValue, CheckTreeNode, CheckTreeTexts } from '../../../core/types/sheets';
import * as coreOps from '../../../core/ops.generated';

export function useCheckTreeTexts(): CheckTreeTexts {
  const { t } = useTranslation('controlTypesPage');
  return useMemo(() => ({ allCategories: t('allCategories'), unavailable: t('controls:entityLabel.unavailableShort') }), [t]);
}

export type { CheckTreeFilterValue } from '../../../core/types/sheets';

const isEmpty = (f: CheckTreeFilterValue | undefined) => !f || (f.familyIds.length === 0 && f.categoryIds.length === 0 && f.label === '');

// The whole tree, and the nodes a filter keeps: both built by the core over the records its
// stores cache (nothing of the catalogue crosses the boundary but the answer).
export function useTypicalCheckTree(display: CheckTreeDisplayState, filter?: CheckTreeFilterValue): { tree: CheckTreeNode[]; shown: CheckTreeNode[] } {
  const families = useStoreCache(getStoreByName('checkFamily'));
  const categories = useStoreCache(getStoreByName('deviceCategory'));
  const checks = useStoreCache(getStoreByName('typicalCheck'));
  const texts = useCheckTreeTexts();
  const shape = useMemo(() => ({ scopes: display.scopes, categories: display.categories }), [display.scopes, display.categories]);
  const tree = useMemo(
    () => coreOps.typicalCheckTreeView(shape, texts),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the caches stand for the records the core reads
    [families, categories, checks, shape, texts],
  );
  const shown = useMemo(
    () => (isEmpty(filter) ? tree : coreOps.typicalCheckTreeView(shape, texts, filter)),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the tree changes with the records the core reads
    [tree, filter],
  );
  return { tree, shown };
}
