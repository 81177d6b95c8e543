// The arrangement of the home board, as the user configuration stores it; defined with the
// core's board operations that read and change it.
export type {
  BoardCell,
  BoardColor,
  BoardIconSize,
  NavigationBoardBox,
  NavigationBoardIcon,
  NavigationBoardLayout,
  NavigationBoardPage,
} from '../../../core/types/board';
