import type { EntityRecord } from '../../../core/coreTypes';
import type { TableData } from './TableData';

/** The record of that row key in the data, if any. */
export function tableDataRecord(data: TableData, key: string): EntityRecord | undefined {
  if (data instanceof Map) return data.get(key);
  return Object.prototype.hasOwnProperty.call(data, key) ? (data as Readonly<Record<string, EntityRecord>>)[key] : undefined;
}
