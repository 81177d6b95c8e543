import type { NavigationBoardLayout } from './NavigationBoardLayout';
import type { TriStateMode } from './TRI_STATE_MODES';

export type AskSaveOnTabClose = 'never' | 'always' | 'onError';

export interface PlanningDefaults {
  sortOrder: string;
  saturday: boolean;
  sunday: boolean;
  confirmed: boolean;
  parcDetails: boolean;
  onPeriod: boolean;
}

export interface FavoriteTab {
  tabId: string;
  label: string;
}

/** The value type of each user-configuration key. */
export interface UserConfigValues {
  askSaveOnTabClose: AskSaveOnTabClose;
  planningDefaults: PlanningDefaults;
  openSheetOnCreate: boolean;
  tableCompactMode: TriStateMode;
  tableSidebarFiltersMode: TriStateMode;
  tableShowLocksMode: TriStateMode;
  selectedPrinter: string;
  navigationBoardLayout: NavigationBoardLayout;
  favoriteTabs: FavoriteTab[];
  favoriteArticles: { id: string }[];
  favoriteComments: { id: string }[];
}

export type UserConfigKey = keyof UserConfigValues;
