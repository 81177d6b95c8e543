// The list tabs of the workspace: the tab "<endpoint>s" shows the generic list page of that
// entry, whose code is fetched the first time a list is shown, and the sheet openers reach
// the registry through its lazy lookup.
import { useEffect } from 'react';
import { relationConfigOf } from '../../../data/relations/relationConfigOf';
import { registerEntityListConfigs } from '../../../utils/getEntityListConfig';
import { preloadPart } from '../../../utils/lazyPart';
import type { TabScreen } from '../../tabs/state/TabDescriptor';
import { lazyTabScreen } from '../../tabs/utils/lazyTabScreen';
import { getRegisteredScreen, registerListScreen } from '../../tabs/utils/tabScreens';
import { ENTITY_LIST_CONFIGS } from '../config/ENTITY_LIST_CONFIGS';

const GenericListPage = lazyTabScreen('GenericListPage', async () => (await import('../components/GenericListPage')).GenericListPage);

export function registerListScreens(): void {
  registerListScreen((endpoint): TabScreen => {
    const config = Object.hasOwn(ENTITY_LIST_CONFIGS, endpoint) ? ENTITY_LIST_CONFIGS[endpoint] : undefined;
    const Screen = () => {
      useEffect(() => preloadSheetWhenIdle(config?.sheet?.displayName, endpoint), []);
      return config ? <GenericListPage config={config} /> : null;
    };
    Screen.displayName = `${endpoint}ListPageResolved`;
    return Screen;
  });
  registerEntityListConfigs(async () => ENTITY_LIST_CONFIGS as unknown as Record<string, { endpoint: string }>);
}

/**
 * A list's rows lead to its sheet: once the list is drawn and the window idle, the sheet's code
 * and the screens' texts are fetched, and the core's relation configuration of the entity read
 * (≈12 ms the first time, which the sheet's first opening paid), so that the first double click
 * or "Ajouter" opens the sheet without waiting for them.
 */
function preloadSheetWhenIdle(sheetName: string | undefined, endpoint: string): () => void {
  if (!sheetName) return () => undefined;
  const preload = () => {
    preloadPart(getRegisteredScreen(sheetName));
    try {
      relationConfigOf(endpoint);
    } catch {
      // The sheet reads it again when it opens, and says so there if it still fails.
    }
  };
  if (typeof requestIdleCallback === 'function') {
    const handle = requestIdleCallback(preload, { timeout: 3_000 });
    return () => cancelIdleCallback(handle);
  }
  const handle = setTimeout(preload, 1_000);
  return () => clearTimeout(handle);
}
