import type { NewActionLogEntry } from '../utils/ActionLogEntry';
import { useActivityLogStore } from './useActivityLogStore';

/** Pushes an entry into this window's action log; answers its id. */
export function logActivity(entry: NewActionLogEntry): number {
  return useActivityLogStore.getState().push(entry);
}
