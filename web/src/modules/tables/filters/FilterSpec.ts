export type { FilterOption, FilterSpec } from '../../../core/types/sales';
