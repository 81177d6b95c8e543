import type { TabIcon } from '../../modules/tabs/state/TabDescriptor';
import { GENERIC_TAB_ICON } from '../../modules/tabs/utils/entityTabTargets';
import { getModuleTextColor } from '../../modules/tabs/utils/moduleTabs';

/** A tab's icon in its module's colour. */
export function TabIconView({ tabId, icon, size = 16 }: { tabId: string; icon?: TabIcon; size?: number }) {
  const Icon = icon ?? GENERIC_TAB_ICON;
  return <Icon size={size} className={`shrink-0 ${getModuleTextColor(tabId) ?? 'text-base-content/70'}`} />;
}
