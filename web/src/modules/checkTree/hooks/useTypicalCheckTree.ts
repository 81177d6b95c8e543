// The catalogue's tree from the cached families, categories and typical checks, as the core builds it.
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { callCore } from '../../../core/callCore';
import { useStoreCache } from '../../../data/hooks/useStoreCache';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { CheckTreeNode } from '../utils/CheckTreeNode';
import type { CheckTreeDisplayState } from './useCheckTreeDisplay';

export function useCheckTreeTexts() {
  const { t } = useTranslation('controlTypesPage');
  return useMemo(() => ({ allCategories: t('allCategories'), unavailable: t('controls:entityLabel.unavailableShort') }), [t]);
}

export function useTypicalCheckTree(display: CheckTreeDisplayState): CheckTreeNode[] {
  const families = useStoreCache(getStoreByName('checkFamily'));
  const categories = useStoreCache(getStoreByName('deviceCategory'));
  const checks = useStoreCache(getStoreByName('typicalCheck'));
  const texts = useCheckTreeTexts();
  return useMemo(
    () => callCore<CheckTreeNode[]>('buildTypicalCheckTree', families, categories, checks, { scopes: display.scopes, categories: display.categories }, texts),
    [families, categories, checks, display.scopes, display.categories, texts],
  );
}
