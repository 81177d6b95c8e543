// The one table configuration service of the page. The catalogues are compiled into the core,
// which joins them and computes their relation chains once; the page keeps each answer so a
// table mounting again does not read it across the binding a second time. Failures are not
// kept: a later call asks again.
import i18next from 'i18next';
import type { CatalogueColumnOffer } from '../../../core/types/board';
import type { FilterConfiguration } from './FilterConfiguration';
import type { TableConfiguration } from './TableConfiguration';
import * as coreOps from '../../../core/ops.generated';

const configs = new Map<string, TableConfiguration>();
const filterConfigs = new Map<string, FilterConfiguration | null>();
const available = new Map<string, CatalogueColumnOffer[]>();
const headers = new Map<string, string>();

function language(): string {
  return i18next.resolvedLanguage ?? i18next.language ?? 'fr';
}

export const tableConfigService = {
  /**
   * The table configuration of an entity. Throws the core's message for an entity without
   * catalogue or default configuration (the core logs "Failed to load config for <e>:").
   */
  loadConfig(entity: string): TableConfiguration {
    let config = configs.get(entity);
    if (config === undefined) {
      config = coreOps.loadConfig(entity);
      configs.set(entity, config);
    }
    return config;
  },
  /** The filter configuration, or null when the entity has none. Never throws. */
  loadFilterConfig(entity: string): FilterConfiguration | null {
    const cached = filterConfigs.get(entity);
    if (cached !== undefined) return cached;
    try {
      const config = coreOps.loadFilterConfig(entity);
      filterConfigs.set(entity, config);
      return config;
    } catch (error) {
      console.warn(`No filter config for ${entity}:`, error);
      return null;
    }
  },
  /** Every column a table of the entity may show: its own, then those offered from related entities. */
  getAllAvailableColumns(entity: string): CatalogueColumnOffer[] {
    const key = `${language()}|${entity}`;
    let columns = available.get(key);
    if (columns === undefined) {
      columns = coreOps.getAllAvailableColumns(entity, language());
      available.set(key, columns);
    }
    return columns;
  },
  /**
   * The header of a column in the interface language: its alias (a catalogue's is French, read
   * through the header table), else the field's label (the related entity's for a dotted key).
   */
  getColumnHeaderLabel(entity: string, key: string, alias?: string): string {
    const cacheKey = `${language()}|${entity}|${key}|${alias ?? ''}`;
    let header = headers.get(cacheKey);
    if (header === undefined) {
      header = coreOps.getColumnHeaderLabel(entity, key, alias || null, language());
      headers.set(cacheKey, header);
    }
    return header;
  },
  isRelationalColumn(key: string): boolean {
    return key.includes('.');
  },
  /** The path up to the last dot and the field after it; null for a key without a dot. */
  parseRelationalKey(key: string): { entityPath: string; field: string } | null {
    const dot = key.lastIndexOf('.');
    return dot < 0 ? null : { entityPath: key.slice(0, dot), field: key.slice(dot + 1) };
  },
};
