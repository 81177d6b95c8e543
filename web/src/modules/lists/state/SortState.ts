export type { SortState } from '../../../core/types/lines';
