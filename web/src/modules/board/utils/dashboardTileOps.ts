// The indicator tiles' queries and aggregations, computed by the core. "Today" is the
// session clock's local date; the 30-day and three-month tiles count back from the fixed
// reference date instead.
import type { EntityRecord } from '../../../core/coreTypes';
import type { RingPalette } from '../../../core/types/board';
import * as coreOps from '../../../core/ops.generated';

export const dashboardTileOps = {
  query: (tileId: string, today?: string) => coreOps.dashboardTileQuery(tileId, today ?? null),
  /** Pages of 500 to read for at most `maxItems` records once the number of pages is known. */
  pagePlan: (maxItems: number, totalPages: number) =>
    coreOps.entityItemsPagePlan(maxItems, totalPages),
  sum: (items: readonly EntityRecord[], field: string) => coreOps.dashboardSum(items, field),
  dayBuckets: (items: readonly EntityRecord[], valueField: string | null) =>
    coreOps.dashboardDayBuckets(items, valueField),
  ringGroups: (items: readonly EntityRecord[], keyField: string, references: readonly EntityRecord[], labelField: string, palette: RingPalette) =>
    coreOps.dashboardRingGroups(items, keyField, references, labelField, palette),
  avatarInitials: (name: string) => coreOps.avatarInitials(name),
  avatarColor: (name: string) => coreOps.avatarColor(name),
  unavailableRows: (items: readonly EntityRecord[], technicians: readonly EntityRecord[], reasons: readonly EntityRecord[]) =>
    coreOps.dashboardUnavailableRows(items, technicians, reasons),
};
