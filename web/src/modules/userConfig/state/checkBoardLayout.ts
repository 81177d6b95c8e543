import { boardLayoutOps } from '../../board/utils/boardLayoutOps';
import type { Check } from '../utils/configSchema';
import type { NavigationBoardLayout } from './NavigationBoardLayout';

/**
 * The stored board layout, checked by the core: a single page of an earlier layout (icons at
 * the top, no pages) is read as a one-page layout, and the active page is clamped to the last
 * page. A custom colour is kept as any text: the board draws none for one that is no colour.
 */
export const checkBoardLayout: Check<NavigationBoardLayout> = (raw) => boardLayoutOps.check(raw) ?? undefined;
