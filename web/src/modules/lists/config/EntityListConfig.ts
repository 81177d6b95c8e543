import type { EntityRecord } from '../../../core/coreTypes';
import type { TabIcon, TabScreen } from '../../tabs/state/TabDescriptor';
import type { ToolbarActionDef } from './ToolbarActionDef';

/** One listable entity: its store, the sheet of one record, how that sheet's tab is titled, its toolbar and flags. */
export interface EntityListConfig {
  endpoint: string;
  icon: TabIcon;
  /** Receives the single prop `entityId`; null: the list opens no sheet. */
  sheet: TabScreen | null;
  getSheetTitle(record: EntityRecord): string;
  /** Built on each read, so the tooltips follow the interface language. */
  readonly toolbarActions?: ToolbarActionDef[];
  allowSave?: boolean;
  allowDelete?: boolean;
  allowCreate?: boolean;
}
