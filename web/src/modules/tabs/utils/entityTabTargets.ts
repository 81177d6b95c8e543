// The 50 entity tab targets (list tab "<endpoint>s", sheet tab "<endpoint>-<id>"): the
// entities and their order are the core's list keys (ENTITY_LIST_KEYS); the page adds only
// what it draws, each one's sheet (null for the three entities with a list only) and icon,
// from the list registry. Before the core is loaded nothing is known (and nothing is kept):
// the tabs are drawn once it is.
import { Files } from 'lucide-react';
import { boardTables } from '../../board/utils/boardTables';
import { ENTITY_LIST_CONFIGS } from '../../lists/config/ENTITY_LIST_CONFIGS';
import type { TabIcon, TabScreen } from '../state/TabDescriptor';

export interface EntityTabTarget {
  endpoint: string;
  /** The sheet screen, or null when the entity has a list only. */
  sheet: TabScreen | null;
  /** The name the sheet screen is registered under with the tabs. */
  sheetName: string | null;
  icon: TabIcon;
}

interface Index {
  all: readonly EntityTabTarget[];
  byLowerEndpoint: ReadonlyMap<string, EntityTabTarget>;
  byListId: ReadonlyMap<string, EntityTabTarget>;
}

let index: Index | undefined;

const NOTHING_KNOWN: Index = { all: [], byLowerEndpoint: new Map(), byListId: new Map() };

function built(): Index {
  if (index) return index;
  let endpoints: readonly string[];
  try {
    endpoints = boardTables.entityListKeys();
  } catch {
    return NOTHING_KNOWN;
  }
  const all = endpoints.flatMap((endpoint) => {
    const c = ENTITY_LIST_CONFIGS[endpoint];
    return c ? [{ endpoint, sheet: c.sheet, sheetName: c.sheet?.displayName ?? null, icon: c.icon }] : [];
  });
  index = {
    all,
    byLowerEndpoint: new Map(all.map((t) => [t.endpoint.toLowerCase(), t])),
    byListId: new Map(all.map((t) => [`${t.endpoint}s`, t])),
  };
  return index;
}

export const entityTabTargets = {
  all: (): readonly EntityTabTarget[] => built().all,
  byEndpoint: (endpoint: string): EntityTabTarget | undefined => {
    const t = built().byLowerEndpoint.get(endpoint.toLowerCase());
    return t?.endpoint === endpoint ? t : undefined;
  },
  /** For sheet ids, whose endpoint part is compared without regard to case. */
  byLowerEndpoint: (lower: string): EntityTabTarget | undefined => built().byLowerEndpoint.get(lower.toLowerCase()),
  /** List ids are compared exactly: "ClientS" is no list. */
  byListId: (tabId: string): EntityTabTarget | undefined => built().byListId.get(tabId),
};

/** The icon of a favourite whose id resolves to nothing. */
export const GENERIC_TAB_ICON: TabIcon = Files;
