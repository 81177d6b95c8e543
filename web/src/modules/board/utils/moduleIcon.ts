import type { TabIcon } from '../../tabs/state/TabDescriptor';
import { GENERIC_TAB_ICON } from '../../tabs/utils/entityTabTargets';
import { resolveTabComponent } from '../../tabs/utils/tabRegistry';

const icons = new Map<string, TabIcon>();

/** The icon of a module: the one its tab takes, so the board and the tab bar agree. */
export function moduleIcon(tabId: string): TabIcon {
  let icon = icons.get(tabId);
  if (icon === undefined) {
    icon = resolveTabComponent(tabId)?.icon ?? GENERIC_TAB_ICON;
    icons.set(tabId, icon);
  }
  return icon;
}
