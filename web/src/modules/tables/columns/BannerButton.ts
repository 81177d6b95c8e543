import type { EntityRecord } from '../../../core/coreTypes';

/** What a button of the cell-edit bar is told about the edit under way. */
export interface BannerButtonContext {
  selectedCells: ReadonlySet<string>;
  column: { key: string; [member: string]: unknown };
  currentValue: unknown;
  setEditorValue: (value: unknown) => void;
  onUpdateItem: (id: string, changes: Record<string, unknown>) => void;
  onSaveItem: (id: string) => void | Promise<void>;
  data: ReadonlyMap<string, EntityRecord>;
}

/** A button shown in the cell-edit bar while its column is edited. */
export interface BannerButton {
  id: string;
  icon: string;
  tooltip: string;
  variant: string;
  onClick: (context: BannerButtonContext) => void;
  isVisible?: (context: BannerButtonContext) => boolean;
  isEnabled?: (context: BannerButtonContext) => boolean;
}
