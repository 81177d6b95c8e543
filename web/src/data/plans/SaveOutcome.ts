export type { SaveOutcome } from '../../core/types/store';
