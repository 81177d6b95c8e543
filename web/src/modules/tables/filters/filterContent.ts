// The page's side of filter specifications, active filters and the stored filter content:
// the core parses, writes and restores; the page hands specs in and gets its own spec
// objects back (with their suggestion functions, which do not cross the binding), and
// translates label keys from its own text tables before asking the core.
import i18next from 'i18next';
import type { ActiveFilter } from './ActiveFilter';
import type { FilterOperator } from './FILTER_OPERATORS';
import type { FilterOption, FilterSpec } from './FilterSpec';
import type { FilterContentEntry, FilterPresetItem } from './ListFilterContent';
import * as coreOps from '../../../core/ops.generated';

type Specs = readonly FilterSpec[];

const OPERATOR_I18N_NAMES: Partial<Record<string, string>> = {
  '=': 'equals',
  '>': 'greaterThan',
  '<': 'lessThan',
  '>=': 'greaterOrEqual',
  '<=': 'lessOrEqual',
  '!=': 'notEqual',
  Contains: 'contains',
  StartWith: 'startWith',
  Like: 'like',
  Period: 'period',
  IsNull: 'isNull',
};

function language(): string {
  return i18next.resolvedLanguage ?? i18next.language ?? 'fr';
}

function translated(labelKey: string | undefined): string | undefined {
  if (!labelKey || !i18next.isInitialized || !i18next.exists(labelKey)) return undefined;
  const text = i18next.t(labelKey);
  return text === '' ? undefined : text;
}

/** Each returned spec replaced by the caller's own object of that key. */
function ownSpecs<T extends { spec: FilterSpec }>(values: T[], specs: Specs): T[] {
  const byKey = new Map(specs.map((s) => [s.key, s]));
  return values.map((v) => ({ ...v, spec: byKey.get(v.spec.key) ?? v.spec }));
}

export const filterContent = {
  /** The entries of a stored content; unreadable content gives none. */
  parse(text: string | null | undefined): FilterContentEntry[] {
    return coreOps.parseFilterContent(text ?? null);
  },
  /** `{"v":2,"filters":[...]}`. */
  serialize(entries: readonly FilterContentEntry[]): string {
    return coreOps.serializeFilterContent(entries);
  },
  serializeItems(items: readonly FilterPresetItem[]): string {
    return coreOps.serializeFilterItems(items);
  },
  /** The content of a list's built-in default filter preset, or null without default values. */
  buildDefault(defaultFilters: readonly string[] | undefined, defaultFilterValues: readonly FilterContentEntry[] | undefined): string | null {
    return coreOps.buildDefaultFilterContent(defaultFilters ?? null, defaultFilterValues ?? []);
  },
  itemsFromContent(text: string | null | undefined, specs: Specs, entityName?: string): FilterPresetItem[] {
    const items = coreOps.filterItemsFromContent(text ?? null, specs, entityName ?? null, language());
    return ownSpecs(items, specs).map((item) => ({ ...item, label: filterContent.specLabel(item.spec, entityName) }));
  },
  /** The item of a bare spec: no value, the spec's default operator. */
  itemFromSpec(spec: FilterSpec, entityName?: string): FilterPresetItem {
    return { key: spec.key, label: filterContent.specLabel(spec, entityName), spec, defaultOperator: spec.defaultOperator };
  },
  activeFromItems(items: readonly FilterPresetItem[]): ActiveFilter[] {
    const specs = items.map((i) => i.spec);
    return ownSpecs(coreOps.activeFiltersFromItems(items), specs);
  },
  /** The filter fields a stored content shows. */
  storedSpecs(text: string | null | undefined, specs: Specs): FilterSpec[] {
    const byKey = new Map(specs.map((s) => [s.key, s]));
    return coreOps.resolveStoredFilterSpecs(text ?? null, specs).map((s) => byKey.get(s.key) ?? s);
  },
  /** The filters a stored content applies, with fresh ids. */
  restore(text: string | null | undefined, specs: Specs): ActiveFilter[] {
    return ownSpecs(coreOps.restoreActiveFilters(text ?? null, specs), specs);
  },
  /** The specs a list shows by default. */
  selectDefaultSpecs(specs: Specs, defaultFilters: readonly string[] | undefined): FilterSpec[] {
    const byKey = new Map(specs.map((s) => [s.key, s]));
    return coreOps.selectDefaultFilterSpecs(specs, defaultFilters ?? null).map((s) => byKey.get(s.key) ?? s);
  },
  normalizeValue(spec: FilterSpec, value: unknown): unknown {
    if (spec.type !== 'multiselect' || value === null || value === undefined || Array.isArray(value) || value instanceof Date)
      return value;
    return [value];
  },
  isModifiedRowsActive(filters: readonly Pick<ActiveFilter, 'spec' | 'value'>[]): boolean {
    return filters.some((f) => f.spec.key === '__local_modifiedRows' && f.value === true);
  },
  /** The label of a spec; `entityName` stands in for a spec without entity. */
  specLabel(spec: FilterSpec, entityName?: string): string {
    if (spec.label) return spec.label;
    const text = translated(spec.labelKey);
    if (text !== undefined) return text;
    return coreOps.resolveFilterSpecLabel(spec, entityName ?? null, language());
  },
  optionLabel(option: FilterOption): string {
    if (option.label) return option.label;
    const text = translated(option.labelKey);
    if (text !== undefined) return text;
    return coreOps.getOptionLabel(option, language());
  },
  operatorLabel(operator: FilterOperator): string {
    const name = OPERATOR_I18N_NAMES[operator];
    const text = name === undefined ? undefined : translated(`genericTable:filter.operators.${name}`);
    return text ?? coreOps.filterOperatorLabel(operator, language());
  },
  /** Every spec without an entity gets this one. */
  forEntity(entity: string, specs: Specs): FilterSpec[] {
    return specs.map((s) => (s.entity ? s : { ...s, entity }));
  },
};
