// The fixed page ids and the navigation board: the screen name each resolves to and its icon.
import {
  BookMarked, CalendarClock, Eye, LayoutGrid, ListChecks, MessageCircle, Network, Palette, ScrollText, Settings,
  ShieldCheck, Brush, ListTree, Wrench, Star,
} from 'lucide-react';
import type { TabIcon } from '../state/TabDescriptor';

export const NAVIGATION_BOARD_TAB_ID = 'navigation-board';
export const LIVE_PREVIEW_TAB_ID = 'live-preview';

export interface SpecialPage {
  screen: string;
  icon: TabIcon;
}

export const NAVIGATION_BOARD_PAGE: SpecialPage = { screen: 'NavigationBoard', icon: LayoutGrid };

export const SPECIAL_PAGES: Readonly<Record<string, SpecialPage>> = {
  planning: { screen: 'PlanningResourcePage', icon: CalendarClock },
  parameters: { screen: 'ParameterPage', icon: Settings },
  tools: { screen: 'ToolsPage', icon: Wrench },
  'theme-builder': { screen: 'ThemeBuilderPage', icon: Palette },
  logs: { screen: 'ActionLogPage', icon: ScrollText },
  controlTypes: { screen: 'ControlTypesPage', icon: ListChecks },
  'patch-notes': { screen: 'PatchNotesPage', icon: Star },
  documentation: { screen: 'DocumentationPage', icon: BookMarked },
  'ucl-viewer': { screen: 'UclViewerPage', icon: ListTree },
  'rights-poc': { screen: 'RightsPocPage', icon: ShieldCheck },
  'messaging-poc': { screen: 'MessagingPocPage', icon: MessageCircle },
  'relation-graph': { screen: 'RelationGraphPage', icon: Network },
  [LIVE_PREVIEW_TAB_ID]: { screen: 'LivePreviewPage', icon: Eye },
  'template-customizer': { screen: 'TemplateCustomizerPage', icon: Brush },
};
