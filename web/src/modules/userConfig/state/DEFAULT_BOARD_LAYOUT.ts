import { deepFreeze } from '../utils/deepFreeze';
import { defaultBoardPage } from './defaultBoardPage';
import type { NavigationBoardLayout } from './NavigationBoardLayout';

/** The board of a user who never arranged it: the module page and the dashboard page. */
export const DEFAULT_BOARD_LAYOUT: NavigationBoardLayout = deepFreeze({
  pages: [defaultBoardPage(0), defaultBoardPage(1)],
  activePage: 0,
  iconSize: 'normal',
  toolboxPosition: null,
}) as NavigationBoardLayout;
