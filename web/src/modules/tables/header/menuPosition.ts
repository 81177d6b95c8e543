/** The menu's width and its distance under the options button. */
export const COLUMN_MENU_WIDTH = 200;
const GAP = 4;

/** Fixed position of the column menu: under the button, its left edge 200 px left of the button's right edge (never negative). */
export function menuPosition(button: { left: number; right: number; bottom: number }): { top: number; left: number } {
  const left = button.right - COLUMN_MENU_WIDTH;
  return { top: button.bottom + GAP, left: left < 0 ? button.left : left };
}
