export type { ActiveFilter, FilterDate } from '../../../core/types/sales';
