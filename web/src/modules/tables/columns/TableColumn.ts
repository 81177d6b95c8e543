import type { ComponentType, ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { ColumnType } from '../../../generated/catalogues';
import type { RelationStep } from '../config/TableConfiguration';
import type { BannerButton } from './BannerButton';
import type { CellEditorProps } from './ColumnDefinition';
import type { RelationEditConfig } from './RelationEditConfig';

/** A column as the table receives it, converted from a definition or written by a screen. */
export interface TableColumn {
  key: string;
  header: string;
  type?: ColumnType;
  align?: 'left' | 'center' | 'right';
  /** Always false for a relational key. */
  editable?: boolean | ((record: EntityRecord) => boolean);
  /** Pixels followed by "px"; absent means 128. */
  width?: string;
  sortable: boolean;
  sortField?: string;
  cellEditor?: ComponentType<CellEditorProps>;
  instantCommit?: boolean;
  suggestionsProvider?: (query: string, record: EntityRecord) => Promise<string[]>;
  bannerButtons?: BannerButton[];
  relation?: RelationEditConfig;
  render?: (value: unknown, record: EntityRecord) => ReactNode;
  /** The field whose change re-renders the cell. */
  fkSource?: string;
  /**
   * The records the cell reads, which the table asks for when they are missing. `rendered`:
   * the column's rendering already follows the chain's one record (a record label), so the
   * cell is not wrapped in a second watch of it.
   */
  relationWatch?: { chain: RelationStep[]; rendered?: boolean };
}
