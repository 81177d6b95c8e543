// The names by which the windows of one session find each other: slot locks, channels and the
// desktop shell's window labels.
export const MAIN_SLOT_LOCK = 'vorlane2-slot-main';
export const DETACH_CHANNEL = 'vorlane2-detach';
export const SYNC_CHANNEL = 'vorlane2-sync';

export function detachedSlotLock(slot: number): string {
  return `vorlane2-slot-detached-${slot}`;
}

/** The desktop shell's label of the window of a slot (0 is the main window). */
export function slotWindowLabel(slot: number): string {
  return slot === 0 ? 'main' : `detached-${slot}`;
}

/** The slot number of a detached slot lock name, or null for any other name. */
export function slotOfLockName(name: string): number | null {
  const match = /^vorlane2-slot-detached-(\d+)$/.exec(name);
  if (!match) return null;
  const slot = Number(match[1]);
  return Number.isSafeInteger(slot) && slot >= 1 ? slot : null;
}
