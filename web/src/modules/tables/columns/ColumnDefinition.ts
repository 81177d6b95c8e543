import type { ComponentType, RefObject } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { ColumnType } from '../../../generated/catalogues';
import type { CellTemplate } from '../cells/CellTemplate';
import type { BannerButton } from './BannerButton';
import type { RelationEditConfig } from './RelationEditConfig';

/** What a custom cell editor receives. */
export interface CellEditorProps {
  value: unknown;
  onChange: (value: unknown) => void;
  readOnly: boolean;
  inputRef: RefObject<HTMLElement | null>;
  formulaPreview?: string | null;
  /** The record of the first selected cell. */
  row: EntityRecord;
  itemId: string;
  commit: (value?: unknown) => void;
}

/** One column a table may show, as catalogues and sheet sub-tables write it. */
export interface ColumnDefinition {
  key: string;
  type: ColumnType;
  /** Never offered: not shown by default, not in the chooser, not offered to related lists. */
  excluded: boolean;
  /** Pixels; absent means 128. */
  width?: number;
  /** False: read-only; a predicate decides per row; absent: editable (locks permitting). */
  editable?: boolean | ((record: EntityRecord) => boolean);
  align?: 'left' | 'center' | 'right';
  alias?: string;
  sortable?: boolean;
  sortField?: string;
  cellTemplate?: CellTemplate;
  cellEditor?: ComponentType<CellEditorProps>;
  instantCommit?: boolean;
  relation?: RelationEditConfig;
  needsRelations?: string[];
  fkSource?: string;
  suggestionsProvider?: (query: string, record: EntityRecord) => Promise<string[]>;
  bannerButtons?: BannerButton[];
  /** Set by a saved view, never by a catalogue. */
  visible?: boolean;
  sortDirection?: 'ASC' | 'DESC';
}
