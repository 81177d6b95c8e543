// After every core call that may change stores: read what changed, bring the page's copies up
// to date, then tell the readers, post the store events on the bus and the "store-sync"
// messages to the other windows, and forward the core's console lines.
import { collectCoreChanges, takeCoreChangesText } from '../../core/callCore';
import type { CoreChanges, StoreEvent, StoreSyncMessage } from '../../core/coreTypes';
import { forwardCoreConsole } from '../../core/forwardCoreConsole';
import { afterNextPaint } from '../../utils/afterNextPaint';
import { storeEventBus } from '../events/storeEventBus';
import { storeSyncOutbox } from '../events/storeSyncOutbox';
import { mirrorOf } from './mirrorOf';
import type { StoreMirror } from './StoreMirror';

/** A page given no frames posts the held notices after this long. */
const HIDDEN_PAGE_WAIT_MS = 100;

// The bus events and window messages of each change made under `noticesAfterPaint`, in order.
let held: Pick<CoreChanges, 'events' | 'messages'>[] | null = null;
let holding = 0;

function post(events: readonly StoreEvent[], messages: readonly StoreSyncMessage[]): void {
  for (const event of events) storeEventBus.emit(event);
  for (const message of messages) storeSyncOutbox.post(message);
}

/** Posts the notices held by `noticesAfterPaint` now, if any are left. */
export function postHeldNotices(): void {
  const taken = held;
  if (!taken) return;
  held = null;
  for (const change of taken) post(change.events, change.messages);
}

/** Takes the stores' changes left by the calls since the last take (one crossing) and applies them. */
export function applyCoreChanges(): void {
  applyChangeList([JSON.parse(takeCoreChangesText()) as CoreChanges]);
}

/**
 * Runs `call`, whose core calls change the stores, and applies their changes when it ends,
 * failed or not: each call carries the clock and answers its own changes (one crossing).
 */
export function withCoreChanges<T>(call: () => T): T {
  return collectCoreChanges(call, applyChangeList);
}

function applyChangeList(list: readonly CoreChanges[]): void {
  const touched = new Set<StoreMirror>();
  for (const changes of list) {
    for (const delta of changes.stores) {
      const mirror = mirrorOf(delta.entity);
      mirror.apply(delta);
      touched.add(mirror);
    }
  }
  forwardCoreConsole();
  // Readers are woken once every store of the change is in step, so none sees half of it.
  for (const mirror of touched) mirror.notify();
  if (holding > 0) {
    for (const changes of list) (held ??= []).push({ events: changes.events, messages: changes.messages });
    return;
  }
  // Held notices go first: the bus and the other windows see every change in the order made.
  postHeldNotices();
  for (const changes of list) post(changes.events, changes.messages);
}

/**
 * Runs `run`, whose store changes the page shows at once, and posts their bus events (the
 * activity log's entries) and the other windows' messages after the next frame is painted:
 * the frame that follows a gesture is not also given their cost. Nothing is dropped or
 * reordered: a change made before they are posted posts them first, and so does the window's
 * closing.
 */
export function noticesAfterPaint<T>(run: () => T): T {
  holding += 1;
  try {
    return run();
  } finally {
    holding -= 1;
    if (holding === 0 && held) {
      afterNextPaint(postHeldNotices, HIDDEN_PAGE_WAIT_MS);
      // A window closed before that paint still posts them (the same listener is added once).
      window.addEventListener('pagehide', postHeldNotices);
    }
  }
}
