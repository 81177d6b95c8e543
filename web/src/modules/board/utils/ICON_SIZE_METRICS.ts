import type { BoardIconSize } from '../../userConfig/state/NavigationBoardLayout';

/** Chip, icon, title and box mini-icon sizes (px) of each icon size. */
export const ICON_SIZE_METRICS: Readonly<Record<BoardIconSize, { chip: number; icon: number; text: number; mini: number }>> = {
  small: { chip: 32, icon: 16, text: 11, mini: 6 },
  normal: { chip: 40, icon: 20, text: 12, mini: 8 },
  large: { chip: 48, icon: 24, text: 14, mini: 12 },
};
