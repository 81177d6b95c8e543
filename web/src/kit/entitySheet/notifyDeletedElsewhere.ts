import type { EntityRecord } from '../../core/coreTypes';
import { controlsText } from '../dialogs/controlsText';
import { notify } from '../dialogs/notify';
import { describeRecord } from './describeRecord';

/**
 * Tells the user that the record of a sheet they had open was deleted outside this tab (by
 * another user through the live-data hub, or in another window) and that its tab closed;
 * when the sheet held unsaved edits, that they are lost.
 */
export function notifyDeletedElsewhere(storeName: string, id: string, lastSeen: EntityRecord | undefined, hadLocalEdits: boolean): void {
  const record = describeRecord(storeName, id, lastSeen);
  notify.warning(
    controlsText(hadLocalEdits ? 'sheet.deletedElsewhereLost' : 'sheet.deletedElsewhere', { record }),
    controlsText('sheet.deletedElsewhereTitle'),
  );
}
