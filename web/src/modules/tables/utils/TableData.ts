import type { EntityRecord } from '../../../core/coreTypes';

/** The records a table shows, by row key: a Map, or a plain object in its key order. */
export type TableData = ReadonlyMap<string, EntityRecord> | Readonly<Record<string, EntityRecord>>;
