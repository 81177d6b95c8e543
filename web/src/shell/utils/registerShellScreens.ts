import { NavigationBoard } from '../../modules/board/components/NavigationBoard';
import { registerListScreens } from '../../modules/lists/utils/registerListScreens';
import { lazyTabScreen } from '../../modules/tabs/utils/lazyTabScreen';
import { registerTabScreen } from '../../modules/tabs/utils/tabScreens';
import { registerScreens } from '../../screens/registerScreens';

/**
 * The screens the shell itself serves: the home tab (the navigation board, part of the first
 * load), the theme builder and the entity lists, then the entity sheets (each fetched when
 * first shown).
 */
export function registerShellScreens(): void {
  registerTabScreen('NavigationBoard', NavigationBoard);
  registerTabScreen(
    'ThemeBuilderPage',
    lazyTabScreen('ThemeBuilderPage', async () => (await import('../../modules/theme/components/ThemeBuilderPage')).ThemeBuilderPage),
  );
  registerListScreens();
  registerScreens();
}
