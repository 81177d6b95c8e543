import type { EntityRecord, FilterGroup } from '../../../core/coreTypes';

/** Server pages whose query always begins with the conditions of `baseFilterTree`. */
export interface ServerRowSource {
  type: 'server';
  baseFilterTree?: FilterGroup | null;
}

/** Records already in the store's cache. */
export interface CacheRowSource {
  type: 'cache';
  /** Records in scope, in this order. */
  scopedIds?: readonly string[];
  /** Fields a record in scope has ({QuotationId: id}). */
  matchesScope?: Record<string, unknown>;
  /** Every row on one page. */
  disablePagination?: boolean;
  /** What the refresh action runs. */
  reload?: () => Promise<unknown>;
}

/** Where a table's rows come from; absent means server pages without a base filter. */
export type RowSource = ServerRowSource | CacheRowSource;

export type RecordMap = ReadonlyMap<string, EntityRecord>;
