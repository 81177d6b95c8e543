export type { RelationStep, TableConfiguration } from '../../../core/types/lines';
