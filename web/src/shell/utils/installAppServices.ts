// What every window but the print host wires before its root view: the session's
// connections and window machinery, the store message boxes, and the slots the lists fill.
import { installActionLogRecorder } from '../../modules/activityLog/state/installActionLogRecorder';
import { installStoreMessageBoxes } from '../../kit/dialogs/installStoreMessageBoxes';
import { installFilterSlots } from '../../modules/filters/state/installFilterSlots';
import { installRealtime } from '../../modules/realtime/state/installRealtime';
import { installTabRetitling } from '../../modules/tabs/utils/installTabRetitling';
import { installViewSlots } from '../../modules/views/state/installViewSlots';

export function installAppServices(): void {
  installRealtime();
  installActionLogRecorder();
  installStoreMessageBoxes();
  installViewSlots();
  installFilterSlots();
  installTabRetitling();
}
