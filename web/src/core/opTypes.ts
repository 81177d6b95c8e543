// Every type the core's operation signatures name (core/ops/), gathered for the generated
// module: the shapes of the values each operation takes and answers, by area.
export type * from './coreTypes';
export type * from './types/board';
export type * from './types/lines';
export type * from './types/planning';
export type * from './types/sales';
export type * from './types/services';
export type * from './types/sheets';
export type * from './types/store';
