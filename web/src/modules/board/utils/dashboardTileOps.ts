// The indicator tiles' queries and aggregations, computed by the core. "Today" is the
// session clock's local date; the 30-day and three-month tiles count back from the fixed
// reference date instead.
import { callCore } from '../../../core/callCore';
import type { EntityRecord } from '../../../core/coreTypes';
import type { DashboardTileQuery, DayBuckets, RingGroups, UnavailableRow } from '../state/boardTypes';

export const dashboardTileOps = {
  query: (tileId: string, today?: string) => callCore<DashboardTileQuery | null>('dashboardTileQuery', tileId, today ?? null),
  /** Pages of 500 to read for at most `maxItems` records once the number of pages is known. */
  pagePlan: (maxItems: number, totalPages: number) =>
    callCore<{ pageSize: number; maxPages: number; pagesToRead: number }>('entityItemsPagePlan', maxItems, totalPages),
  sum: (items: readonly EntityRecord[], field: string) => callCore<number>('dashboardSum', items, field),
  dayBuckets: (items: readonly EntityRecord[], valueField: string | null) =>
    callCore<DayBuckets>('dashboardDayBuckets', items, valueField),
  ringGroups: (items: readonly EntityRecord[], keyField: string, references: readonly EntityRecord[], labelField: string, palette: 'states' | 'technicians') =>
    callCore<RingGroups>('dashboardRingGroups', items, keyField, references, labelField, palette),
  avatarInitials: (name: string) => callCore<string>('avatarInitials', name),
  avatarColor: (name: string) => callCore<string>('avatarColor', name),
  unavailableRows: (items: readonly EntityRecord[], technicians: readonly EntityRecord[], reasons: readonly EntityRecord[]) =>
    callCore<UnavailableRow[]>('dashboardUnavailableRows', items, technicians, reasons),
};
