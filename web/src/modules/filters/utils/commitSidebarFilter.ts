// One sidebar editor's change turned into the new list of active filters.
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterSpec } from '../../tables/filters/FilterSpec';

export type FilterPatch = Pick<ActiveFilter, 'value' | 'operator' | 'minValue' | 'maxValue'>;

/** A value compared as text: a date by its time, an array by its items joined by "|". */
export function filterValueKey(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (value instanceof Date) return String(value.getTime());
  if (Array.isArray(value)) return value.map((v) => String(v)).join('|');
  return String(value);
}

function samePatch(filter: ActiveFilter, patch: FilterPatch): boolean {
  return (
    filterValueKey(filter.value) === filterValueKey(patch.value) &&
    (filter.operator ?? '') === (patch.operator ?? '') &&
    filterValueKey(filter.minValue) === filterValueKey(patch.minValue) &&
    filterValueKey(filter.maxValue) === filterValueKey(patch.maxValue)
  );
}

/** The filters after the change, or null when nothing changes. */
export function commitSidebarFilter(filters: readonly ActiveFilter[], spec: FilterSpec, patch: FilterPatch | undefined): ActiveFilter[] | null {
  const current = filters.find((f) => f.spec.key === spec.key);
  if (!patch) return current ? filters.filter((f) => f !== current) : null;
  if (current && samePatch(current, patch)) return null;
  const next: ActiveFilter = { id: current ? current.id : crypto.randomUUID(), spec, ...patch };
  return current ? filters.map((f) => (f === current ? next : f)) : [...filters, next];
}
