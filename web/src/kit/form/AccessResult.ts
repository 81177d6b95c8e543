export type { AccessResult } from '../../core/types/store';
