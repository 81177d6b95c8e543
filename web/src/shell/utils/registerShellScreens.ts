import { registerListScreens } from '../../modules/lists/utils/registerListScreens';
import { registerTabScreen } from '../../modules/tabs/utils/tabScreens';
import { ThemeBuilderPage } from '../../modules/theme/components/ThemeBuilderPage';
import { NavigationBoardPlaceholder } from '../components/NavigationBoardPlaceholder';

/** The screens the shell itself serves: the home tab (until the board is built), the theme builder and the entity lists. */
export function registerShellScreens(): void {
  registerTabScreen('NavigationBoard', NavigationBoardPlaceholder);
  registerTabScreen('ThemeBuilderPage', ThemeBuilderPage);
  registerListScreens();
}
