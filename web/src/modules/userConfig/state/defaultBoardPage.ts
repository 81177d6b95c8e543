import { boardLayoutOps } from '../../board/utils/boardLayoutOps';
import type { NavigationBoardPage } from './NavigationBoardLayout';

/** A fresh copy of default page n: the module page, the dashboard, and the module page again for n = 2. */
export function defaultBoardPage(n: number): NavigationBoardPage {
  return boardLayoutOps.defaultPage(n);
}
