export type { FilterConfiguration } from '../../../core/types/lines';
