// After every core call that may change stores: read what changed, bring the page's copies up
// to date, then tell the readers, post the store events on the bus and the "store-sync"
// messages to the other windows, and forward the core's console lines.
import { takeCoreChangesText } from '../../core/callCore';
import type { CoreChanges } from '../../core/coreTypes';
import { forwardCoreConsole } from '../../core/forwardCoreConsole';
import { storeEventBus } from '../events/storeEventBus';
import { storeSyncOutbox } from '../events/storeSyncOutbox';
import { mirrorOf } from './mirrorOf';
import type { StoreMirror } from './StoreMirror';

export function applyCoreChanges(): void {
  const changes = JSON.parse(takeCoreChangesText()) as CoreChanges;
  const touched: StoreMirror[] = [];
  for (const delta of changes.stores) {
    const mirror = mirrorOf(delta.entity);
    mirror.apply(delta);
    touched.push(mirror);
  }
  forwardCoreConsole();
  // Readers are woken once every store of the change is in step, so none sees half of it.
  for (const mirror of touched) mirror.notify();
  for (const event of changes.events) storeEventBus.emit(event);
  for (const message of changes.messages) storeSyncOutbox.post(message);
}
