import { boardLayoutOps } from '../../board/utils/boardLayoutOps';
import { deepFreeze } from '../utils/deepFreeze';
import type { NavigationBoardLayout } from './NavigationBoardLayout';

let layout: NavigationBoardLayout | undefined;

/**
 * The board of a user who never arranged it (the module page and the dashboard page), asked
 * of the core on first use, so it is read only once the core is loaded; the same frozen
 * value every time.
 */
export function DEFAULT_BOARD_LAYOUT(): NavigationBoardLayout {
  return (layout ??= deepFreeze(boardLayoutOps.defaultLayout()));
}
