import { type Check, configSchema as s } from '../utils/configSchema';
import { defaultBoardPage } from './defaultBoardPage';
import type { BoardIconSize, NavigationBoardLayout, NavigationBoardPage } from './NavigationBoardLayout';

export const MAX_BOARD_PAGES = 3;
const BOARD_ICON_SIZES: readonly BoardIconSize[] = ['small', 'normal', 'large'];

// A colour of an icon or a box: a theme colour name or "#" and six hexadecimal digits. The
// board draws nothing for a custom colour that is not one, so any text is kept.
const color: Check<string> = (raw) => (typeof raw === 'string' ? raw : undefined);
const index = s.integer(0);
const none = () => null;

const page: Check<NavigationBoardPage> = s.object<NavigationBoardPage>({
  icons: s.field(s.recordOf(s.object({ col: s.field(index), row: s.field(index), bg: s.field(s.nullable(color), none) })), () => ({})),
  hiddenIcons: s.field(s.arrayOf(s.text), () => []),
  tiles: s.field(s.recordOf(s.object({ col: s.field(index), row: s.field(index) })), () => ({})),
  boxes: s.field(
    s.recordOf(
      s.object({
        col: s.field(index),
        row: s.field(index),
        label: s.field(s.text, () => ''),
        labelKey: s.field(s.nullable(s.text), none),
        modules: s.field(s.arrayOf(s.text), () => []),
        bg: s.field(s.nullable(color), none),
      }),
    ),
    () => ({}),
  ),
});

const layout = s.object<NavigationBoardLayout>({
  pages: s.field(s.arrayOf(page, { min: 1, max: MAX_BOARD_PAGES }), () => [defaultBoardPage(0), defaultBoardPage(1)]),
  activePage: s.field(index, () => 0),
  iconSize: s.field(s.oneOf(BOARD_ICON_SIZES), () => 'normal' as BoardIconSize),
  toolboxPosition: s.field(s.nullable(s.object({ x: s.field(s.number), y: s.field(s.number) })), none),
});

/**
 * The stored board layout, checked: a single page of an earlier layout (icons at the top, no
 * pages) is read as a one-page layout, and the active page is clamped to the last page.
 */
export const checkBoardLayout: Check<NavigationBoardLayout> = (raw) => {
  let value = raw;
  if (typeof raw === 'object' && raw !== null && !Array.isArray(raw) && 'icons' in raw && !('pages' in raw)) {
    const single = page(raw);
    if (single === undefined) return undefined;
    value = { pages: [single] };
  }
  const checked = layout(value);
  if (checked === undefined) return undefined;
  return { ...checked, activePage: Math.min(checked.activePage, checked.pages.length - 1) };
};
