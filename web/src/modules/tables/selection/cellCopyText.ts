import { isValidElement } from 'react';
import type { ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { TableColumn } from '../columns/TableColumn';

/** The texts written in an element's children, nested ones included (components' own output is not seen). */
function textOf(node: ReactNode): string {
  if (node === null || node === undefined || typeof node === 'boolean') return '';
  if (typeof node === 'string' || typeof node === 'number' || typeof node === 'bigint') return String(node);
  if (Array.isArray(node)) return node.map(textOf).join('');
  if (isValidElement(node)) return textOf((node.props as { children?: ReactNode }).children);
  return '';
}

function rawText(value: unknown): string {
  if (value === null || value === undefined) return '';
  return typeof value === 'object' ? JSON.stringify(value) : String(value);
}

/**
 * A cell as copied: the column's rendering when it gives a plain value or an element with
 * text of its own; else the raw value (a related record's label component copies its id).
 */
export function cellCopyText(column: TableColumn, record: EntityRecord): string {
  const value = record[column.key];
  if (!column.render) return rawText(value);
  const rendered = column.render(value, record);
  if (rendered !== null && rendered !== undefined && typeof rendered !== 'object' && typeof rendered !== 'boolean') return String(rendered);
  if (isValidElement(rendered) || Array.isArray(rendered)) {
    const text = textOf(rendered);
    if (text !== '') return text;
  }
  return rawText(value);
}
