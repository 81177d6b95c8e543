import { NavigationBoard } from '../../modules/board/components/NavigationBoard';
import { registerListScreens } from '../../modules/lists/utils/registerListScreens';
import { registerTabScreen } from '../../modules/tabs/utils/tabScreens';
import { ThemeBuilderPage } from '../../modules/theme/components/ThemeBuilderPage';

/** The screens the shell itself serves: the home tab (the navigation board), the theme builder and the entity lists. */
export function registerShellScreens(): void {
  registerTabScreen('NavigationBoard', NavigationBoard);
  registerTabScreen('ThemeBuilderPage', ThemeBuilderPage);
  registerListScreens();
}
