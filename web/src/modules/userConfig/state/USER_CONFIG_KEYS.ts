// The user's preferences, one user-configuration record each (`Label` the key, `Content` the
// value as JSON text). A stored value is used only when it parses and passes its key's check;
// otherwise the key's default applies.
import { type Check, configSchema as s } from '../utils/configSchema';
import { deepFreeze } from '../utils/deepFreeze';
import { checkBoardLayout } from './checkBoardLayout';
import { DEFAULT_BOARD_LAYOUT } from './DEFAULT_BOARD_LAYOUT';
import { TRI_STATE_MODES } from './TRI_STATE_MODES';
import type { AskSaveOnTabClose, PlanningDefaults, UserConfigKey, UserConfigValues } from './UserConfigValues';

export interface UserConfigKeyEntry<K extends UserConfigKey> {
  key: K;
  /** The value when the user has none or a stored one does not fit (frozen). */
  default: UserConfigValues[K];
  schema: Check<UserConfigValues[K]>;
}

const no = () => false;

const planningDefaults = s.object<PlanningDefaults>({
  sortOrder: s.field(s.text, () => '2'),
  saturday: s.field(s.boolean, no),
  sunday: s.field(s.boolean, no),
  confirmed: s.field(s.boolean, no),
  parcDetails: s.field(s.boolean, no),
  onPeriod: s.field(s.boolean, no),
});
const pinned = s.arrayOf(s.object<{ id: string }>({ id: s.field(s.text) }));

export const USER_CONFIG_KEYS: { readonly [K in UserConfigKey]: UserConfigKeyEntry<K> } = deepFreeze({
  askSaveOnTabClose: {
    key: 'askSaveOnTabClose',
    default: 'always',
    schema: s.oneOf<AskSaveOnTabClose>(['never', 'always', 'onError']),
  },
  planningDefaults: { key: 'planningDefaults', default: planningDefaults({})!, schema: planningDefaults },
  openSheetOnCreate: { key: 'openSheetOnCreate', default: true, schema: s.boolean },
  tableCompactMode: { key: 'tableCompactMode', default: 'fromView', schema: s.oneOf(TRI_STATE_MODES) },
  tableSidebarFiltersMode: { key: 'tableSidebarFiltersMode', default: 'fromView', schema: s.oneOf(TRI_STATE_MODES) },
  tableShowLocksMode: { key: 'tableShowLocksMode', default: 'fromView', schema: s.oneOf(TRI_STATE_MODES) },
  selectedPrinter: { key: 'selectedPrinter', default: '', schema: s.text },
  navigationBoardLayout: {
    key: 'navigationBoardLayout',
    // Read from the core when first asked: the table is built before the core is loaded.
    get default() {
      return DEFAULT_BOARD_LAYOUT();
    },
    schema: checkBoardLayout,
  },
  favoriteTabs: {
    key: 'favoriteTabs',
    default: [],
    schema: s.arrayOf(s.object({ tabId: s.field(s.text), label: s.field(s.text) })),
  },
  favoriteArticles: { key: 'favoriteArticles', default: [], schema: pinned },
  favoriteComments: { key: 'favoriteComments', default: [], schema: pinned },
});
