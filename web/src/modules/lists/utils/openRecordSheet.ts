import type { EntityRecord } from '../../../core/coreTypes';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { sheetTabId } from '../../../kit/sheet/sheetTabId';
import type { EntityListConfig } from '../config/EntityListConfig';

/**
 * Opens a record's sheet in its tab ("<endpoint>-<id>"), in front or behind the active tab.
 * A record already open (here or in another window) is brought forward, never opened twice.
 */
export function openRecordSheet(config: EntityListConfig, record: EntityRecord, activate: boolean): void {
  if (!config.sheet || record.Id === null || record.Id === undefined || record.Id === '') return;
  const entityId = String(record.Id);
  useTabsStore.getState().openTab({
    id: sheetTabId(config.endpoint, entityId),
    title: config.getSheetTitle(record),
    component: config.sheet,
    props: { entityId },
    icon: config.icon,
    closable: true,
    activate,
  });
}
