// The arrangement of the home board, as the user configuration stores it.

/** One of the eight theme colour names, or a custom colour "#rrggbb". */
export type BoardColor = string;

export interface BoardCell {
  col: number;
  row: number;
}

export interface NavigationBoardIcon extends BoardCell {
  bg: BoardColor | null;
}

export interface NavigationBoardBox extends BoardCell {
  label: string;
  labelKey: string | null;
  modules: string[];
  bg: BoardColor | null;
}

export interface NavigationBoardPage {
  icons: Record<string, NavigationBoardIcon>;
  hiddenIcons: string[];
  tiles: Record<string, BoardCell>;
  boxes: Record<string, NavigationBoardBox>;
}

export type BoardIconSize = 'small' | 'normal' | 'large';

export interface NavigationBoardLayout {
  pages: NavigationBoardPage[];
  activePage: number;
  iconSize: BoardIconSize;
  toolboxPosition: { x: number; y: number } | null;
}
