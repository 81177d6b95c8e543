// Active filters as the core reads them: date objects of the editors become their local
// calendar day, and the specs lose what cannot cross the binding (suggestion functions).
import { toIsoDateString } from '../../../kit/dates/toIsoDateString';
import type { RowFilter } from '../../../core/types/lines';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';

function day<T>(value: T | Date): T | string {
  return value instanceof Date ? toIsoDateString(value) : value;
}

export function filtersForCore(filters: readonly ActiveFilter[]): RowFilter[] {
  return filters.map((f) => {
    const { getSuggestions: _dropped, ...spec } = f.spec;
    return { ...f, spec, value: day(f.value), minValue: day(f.minValue), maxValue: day(f.maxValue) };
  });
}
