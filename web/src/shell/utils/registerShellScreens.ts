import { registerTabScreen } from '../../modules/tabs/utils/tabScreens';
import { ThemeBuilderPage } from '../../modules/theme/components/ThemeBuilderPage';
import { NavigationBoardPlaceholder } from '../components/NavigationBoardPlaceholder';

/** The screens the shell itself serves: the home tab (until the board is built) and the theme builder. */
export function registerShellScreens(): void {
  registerTabScreen('NavigationBoard', NavigationBoardPlaceholder);
  registerTabScreen('ThemeBuilderPage', ThemeBuilderPage);
}
