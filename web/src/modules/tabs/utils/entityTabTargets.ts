// The 50 entity tab targets (list tab "<endpoint>s", sheet tab "<endpoint>-<id>"), taken from
// the list registry, whose keys follow the core's list order: its sheet (null for the three
// entities with a list only) and its icon.
import { Files } from 'lucide-react';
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

function built(): Index {
  if (!index) {
    const all = Object.values(ENTITY_LIST_CONFIGS).map((c) => ({
      endpoint: c.endpoint,
      sheet: c.sheet,
      sheetName: c.sheet?.displayName ?? null,
      icon: c.icon,
    }));
    index = {
      all,
      byLowerEndpoint: new Map(all.map((t) => [t.endpoint.toLowerCase(), t])),
      byListId: new Map(all.map((t) => [`${t.endpoint}s`, t])),
    };
  }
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
