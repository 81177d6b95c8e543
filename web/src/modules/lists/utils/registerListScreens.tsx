// The list tabs of the workspace: the tab "<endpoint>s" shows the generic list page of that
// entry, whose code is fetched the first time a list is shown, and the sheet openers reach
// the registry through its lazy lookup.
import { registerEntityListConfigs } from '../../../utils/getEntityListConfig';
import type { TabScreen } from '../../tabs/state/TabDescriptor';
import { lazyTabScreen } from '../../tabs/utils/lazyTabScreen';
import { registerListScreen } from '../../tabs/utils/tabScreens';
import { ENTITY_LIST_CONFIGS } from '../config/ENTITY_LIST_CONFIGS';

const GenericListPage = lazyTabScreen('GenericListPage', async () => (await import('../components/GenericListPage')).GenericListPage);

export function registerListScreens(): void {
  registerListScreen((endpoint): TabScreen => {
    const config = Object.hasOwn(ENTITY_LIST_CONFIGS, endpoint) ? ENTITY_LIST_CONFIGS[endpoint] : undefined;
    const Screen = () => (config ? <GenericListPage config={config} /> : null);
    Screen.displayName = `${endpoint}ListPageResolved`;
    return Screen;
  });
  registerEntityListConfigs(async () => ENTITY_LIST_CONFIGS as unknown as Record<string, { endpoint: string }>);
}
