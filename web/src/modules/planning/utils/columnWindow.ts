// The technicians' columns whose events the calendar library is given in the day view: those in
// view and half as many again on each side. The library derives, draws and lays out every event
// it holds whenever any one of them changes (a drag's start and its drop, a save, a hub event),
// so a day of 60 technicians costs as much as all their events at each gesture; with the window,
// as much as those near the screen. Columns keep their width whatever they hold, so what the
// window gives never moves them.

/** Columns by index in the resources' order, both ends included. */
export interface ColumnRange {
  first: number;
  last: number;
}

/** The columns a scroll position shows: `offset` and `width` in pixels past the time labels. */
export function columnsInView(offset: number, width: number, columnWidth: number, count: number): ColumnRange | null {
  if (count <= 0 || !(columnWidth > 0)) return null;
  const first = Math.min(count - 1, Math.max(0, Math.floor(offset / columnWidth)));
  const last = Math.min(count - 1, Math.max(first, Math.floor((offset + Math.max(width, columnWidth) - 1) / columnWidth)));
  return { first, last };
}

/**
 * The columns to give the library for those in view. The current window is kept while half its
 * margin is left on each side that has more columns, so a scroll changes it a few columns at a
 * time; while a gesture is on (`growOnly`) it only grows, so the dragged event and the columns it
 * passed keep their events until the drop.
 */
export function columnWindow(visible: ColumnRange, count: number, current: ColumnRange | null, growOnly = false): ColumnRange {
  const margin = Math.ceil((visible.last - visible.first + 1) / 2);
  const wanted = { first: Math.max(0, visible.first - margin), last: Math.min(count - 1, visible.last + margin) };
  if (!current || current.last >= count) return wanted;
  const keep = Math.ceil(margin / 2);
  const lowOk = current.first === 0 || visible.first - current.first >= keep;
  const highOk = current.last === count - 1 || current.last - visible.last >= keep;
  if (lowOk && highOk) return current;
  if (growOnly) return { first: Math.min(current.first, wanted.first), last: Math.max(current.last, wanted.last) };
  return wanted;
}

interface ColumnEvent {
  resourceId?: string;
  resourceIds?: string[];
}

/** The events of the given columns; an event over several columns keeps those among them. */
export function eventsInColumns<E extends ColumnEvent>(events: E[], resourceIds: ReadonlySet<string>): E[] {
  const out: E[] = [];
  for (const e of events) {
    if (e.resourceIds) {
      const kept = e.resourceIds.filter((id) => resourceIds.has(id));
      if (kept.length === e.resourceIds.length) out.push(e);
      else if (kept.length > 0) out.push({ ...e, resourceIds: kept });
    } else if (e.resourceId === undefined || resourceIds.has(e.resourceId)) out.push(e);
  }
  return out;
}
