// Whether a line passes one active filter when a line table filters its own lines (flat mode):
// its own rules, simpler than the server's, on the line's value of the filter's field.
import { FILTER_OPERATORS } from '../../tables/filters/FILTER_OPERATORS';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';

const asText = (v: unknown) => (v === null || v === undefined ? '' : String(v)).toLowerCase();

function asTime(v: unknown): number | null {
  if (v instanceof Date) return Number.isNaN(v.getTime()) ? null : v.getTime();
  if (typeof v === 'string' && v !== '') {
    const t = Date.parse(v);
    return Number.isNaN(t) ? null : t;
  }
  return null;
}

function compare(value: unknown, target: unknown, test: (a: number, b: number) => boolean): boolean {
  if (typeof value !== 'number') return false;
  const b = Number(target);
  return !Number.isNaN(b) && test(value, b);
}

export function matchesLocalFilter(line: Record<string, unknown>, filter: ActiveFilter): boolean {
  const value = line[filter.spec.fieldName];
  const operator = filter.operator ?? filter.spec.defaultOperator ?? FILTER_OPERATORS.EQUALS;
  if (operator === FILTER_OPERATORS.IS_NULL) return value === null || value === undefined;
  if (operator === FILTER_OPERATORS.PERIOD) {
    const time = asTime(value);
    if (time === null) return false;
    const min = filter.minValue ? asTime(filter.minValue) : null;
    const max = filter.maxValue ? asTime(filter.maxValue) : null;
    return (min === null || time >= min) && (max === null || time <= max);
  }
  const target = filter.value;
  if (target === null || target === undefined || target === '') return true;
  switch (operator) {
    case FILTER_OPERATORS.NOT_EQUALS:
      return value !== target;
    case FILTER_OPERATORS.GREATER_THAN:
      return compare(value, target, (a, b) => a > b);
    case FILTER_OPERATORS.LESS_THAN:
      return compare(value, target, (a, b) => a < b);
    case FILTER_OPERATORS.GREATER_OR_EQUAL:
      return compare(value, target, (a, b) => a >= b);
    case FILTER_OPERATORS.LESS_OR_EQUAL:
      return compare(value, target, (a, b) => a <= b);
    case FILTER_OPERATORS.CONTAINS:
    case FILTER_OPERATORS.LIKE:
      return asText(value).includes(asText(target));
    case FILTER_OPERATORS.START_WITH:
      return asText(value).startsWith(asText(target));
    default:
      return value === target;
  }
}
