// A live-data hub event applied in the leader window: the core writes the stores and leaves
// the relay messages for the other windows; the changed cells of this window flash first.
import { applyCoreChanges } from '../../../data/stores/applyCoreChanges';
import { fieldConflicts } from '../../../data/stores/fieldConflicts';
import { syncCoreClock } from '../../../core/syncCoreClock';
import { useAuthStore } from '../../session/state/useAuthStore';
import { flashCells, type CellFlash } from '../utils/flashCells';
import * as coreOps from '../../../core/ops.generated';

export function applyModelChanged(event: unknown): void {
  syncCoreClock();
  let flashes: CellFlash[] = [];
  try {
    ({ flashes } = coreOps.applyModelChanged(event ?? null, useAuthStore.getState().user?.id ?? null));
  } catch (error) {
    // A malformed event must not break the hub's handler; the stores stay as they were.
    console.warn('[WS] model change not applied:', error instanceof Error ? error.message : String(error));
  }
  flashCells(flashes);
  applyCoreChanges();
  // Values the user changed here were kept over the other user's: their fields are marked.
  fieldConflicts.changed();
}
