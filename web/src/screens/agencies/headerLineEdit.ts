// What an edit of a header line's cell does to the line: a format keeps one upper-case
// letter, blank text is no text, and a line left with neither is deleted.
import type { EntityRecord } from '../../core/coreTypes';

export type HeaderLineEdit =
  | { kind: 'none' }
  | { kind: 'create' | 'update'; value: string | null }
  | { kind: 'delete' };

const blank = (v: unknown) => typeof v !== 'string' || v.trim() === '';

export function headerLineEdit(line: EntityRecord | null, field: 'HeaderFormat' | 'HeaderText', typed: string | null): HeaderLineEdit {
  const raw = typed ?? '';
  const value = blank(raw) ? null : field === 'HeaderFormat' ? raw.trim().charAt(0).toUpperCase() : raw;
  if (!line) return value === null ? { kind: 'none' } : { kind: 'create', value };
  const other = field === 'HeaderFormat' ? line.HeaderText : line.HeaderFormat;
  if (value === null && blank(other)) return { kind: 'delete' };
  if ((line[field] ?? null) === value) return { kind: 'none' };
  return { kind: 'update', value };
}
