// The sheet of a list entry, found by name among the screens registered with the tabs when it
// renders: the registry can name every sheet without importing them, and a sheet not built
// yet shows the tabs' "not available" panel.
import { screenNotAvailable } from '../../tabs/components/ScreenNotAvailable';
import type { TabScreen } from '../../tabs/state/TabDescriptor';
import { getRegisteredScreen } from '../../tabs/utils/tabScreens';

const made = new Map<string, TabScreen>();

export function sheetScreen(name: string): TabScreen {
  let screen = made.get(name);
  if (!screen) {
    const Sheet = (props: { entityId: string }) => {
      const Screen = getRegisteredScreen(name) ?? screenNotAvailable(name);
      return <Screen {...props} />;
    };
    Sheet.displayName = name;
    screen = Sheet;
    made.set(name, screen);
  }
  return screen;
}
