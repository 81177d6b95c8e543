import type { TableData } from './TableData';

/** The row keys of the data, in its order. */
export function tableDataKeys(data: TableData): string[] {
  return data instanceof Map ? [...data.keys()] : Object.keys(data);
}
