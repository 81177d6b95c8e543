// How the calendar library's time grid cuts its events into chunks (one per day and resource
// column an event meets), given to it by a plugin of ours (timeChunksPlugin): the library's patch
// in web/patches asks its `timeChunks` option for the passes and hands it its own chunk helpers.
// Only the columns where an event came, went or changed are made again, and a chunk that comes out
// as it was keeps its object, so the library draws again only the events whose place changed.

/** An event as the library holds it (the fields read here). */
export interface ChunkEvent {
  id: string | number;
  start: Date;
  end: Date;
  display: string;
  resourceIds: unknown[];
  allDay: boolean;
}

/** A day of a row of the library's grid: a column of one date and one resource. */
export interface GridDay {
  resource?: { id: unknown };
}

interface ChunkGroup {
  columns: unknown[];
}

/** A chunk of an event in one column, as the library makes it. */
export interface TimeChunk {
  id?: string;
  event: ChunkEvent;
  start: Date;
  end: Date;
  zeroDuration?: boolean;
  gridColumn: number;
  gridRow: number;
  resource?: unknown;
  top: number;
  height: number;
  maxHeight: number;
  groupColumn?: number;
  group?: ChunkGroup;
}

/** The library's own helpers the passes use (its module's functions, not exported by it). */
export interface TimeChunkHelpers {
  createChunks(event: ChunkEvent, days: GridDay[], withId?: boolean): TimeChunk[];
  createAllDayChunks(event: ChunkEvent, days: GridDay[], withId?: boolean): TimeChunk[];
  groupChunks(chunks: TimeChunk[]): void;
  prepareAllDayChunks(chunks: TimeChunk[]): void;
  bgEvent(display: string): boolean;
  untrack<T>(fn: () => T): T;
}

export interface TimeChunkLists {
  chunks: TimeChunk[];
  bgChunks: TimeChunk[];
  allDayChunks: TimeChunk[];
  allDayBgChunks: TimeChunk[];
}

/** What the library asks of the option: the events' chunks, and the dragged copies'. */
export interface TimeChunkPasses {
  eventChunks(filteredEvents: ChunkEvent[], grid: GridDay[][]): TimeChunkLists;
  iEventChunks(iEvents: Iterable<[unknown, ChunkEvent | null | undefined]>, grid: GridDay[][]): { iChunks: TimeChunk[]; allDayIChunks: TimeChunk[] };
}

/** A chunk as a pass met it, with what its event was then. */
interface SeenChunk {
  chunk: TimeChunk;
  display: string;
  eventStart: number;
  eventEnd: number;
  resourceIds: unknown[];
}

/** What a pass made an event's chunks from: an event changed in place by a gesture differs from it. */
interface ChunkSource {
  display: string;
  start: number;
  end: number;
  resourceIds: unknown[];
  allDay: boolean;
  chunks: TimeChunk[];
}

type ByResource = Map<unknown, number[]> | null;

interface Pass extends TimeChunkLists {
  grid: GridDay[][];
  byResource: ByResource[];
  sources: Map<ChunkEvent, ChunkSource>;
  kept: Map<string, SeenChunk>;
}

function sameTimeChunk(prev: SeenChunk, seen: SeenChunk): boolean {
  const a = prev.chunk,
    b = seen.chunk;
  return (
    a.event === b.event &&
    prev.display === seen.display &&
    prev.eventStart === seen.eventStart &&
    prev.eventEnd === seen.eventEnd &&
    prev.resourceIds === seen.resourceIds &&
    a.start.getTime() === b.start.getTime() &&
    a.end.getTime() === b.end.getTime() &&
    a.zeroDuration === b.zeroDuration &&
    a.gridColumn === b.gridColumn &&
    a.gridRow === b.gridRow &&
    a.resource === b.resource &&
    a.top === b.top &&
    a.height === b.height &&
    a.maxHeight === b.maxHeight &&
    a.groupColumn === b.groupColumn &&
    (a.group?.columns.length ?? 0) === (b.group?.columns.length ?? 0)
  );
}

/**
 * The days of each resource in a row of the grid, by position, or null when a day of the row has
 * none: an event then meets only the days of its own resources, instead of every day of the row
 * being asked whether it is one of them (every event against every column at each change).
 */
function daysByResource(days: GridDay[]): ByResource {
  const byId = new Map<unknown, number[]>();
  for (let i = 0; i < days.length; ++i) {
    const resource = days[i]!.resource;
    if (!resource) return null;
    const list = byId.get(resource.id);
    if (list) list.push(i);
    else byId.set(resource.id, [i]);
  }
  return byId;
}

/** The days of a row an event may meet, in the row's order. */
function daysOfEvent(event: ChunkEvent, days: GridDay[], byId: ByResource | undefined): GridDay[] {
  if (!byId) return days;
  const ids = event.resourceIds;
  if (ids.length === 1) {
    const list = byId.get(ids[0]);
    return list ? list.map((i) => days[i]!) : [];
  }
  const picked: number[] = [];
  for (const id of ids) for (const i of byId.get(id) ?? []) picked.push(i);
  picked.sort((a, b) => a - b);
  return picked.filter((i, k) => k === 0 || picked[k - 1] !== i).map((i) => days[i]!);
}

function timeChunkSource(event: ChunkEvent): ChunkSource {
  return {
    display: event.display,
    start: event.start.getTime(),
    end: event.end.getTime(),
    resourceIds: event.resourceIds,
    allDay: event.allDay,
    chunks: [],
  };
}

function sameTimeChunkSource(source: ChunkSource, event: ChunkEvent): boolean {
  return (
    source.display === event.display &&
    source.start === event.start.getTime() &&
    source.end === event.end.getTime() &&
    source.resourceIds === event.resourceIds &&
    source.allDay === event.allDay
  );
}

/** Each chunk kept as the previous pass's chunk of the same id when that one holds the same values. */
function keepSameTimeChunk(chunk: TimeChunk, kept: Map<string, SeenChunk | undefined>, next: Map<string, SeenChunk>): TimeChunk {
  const { event } = chunk;
  // Keyed by the event's id and the chunk's rank among its chunks rather than by its object and
  // column: an event given again (its class or colour changed: selected, invalid) or dropped in
  // another column keeps its element, updated and moved, instead of a new one drawn in its place.
  let rank = 0;
  while (next.has(`i${event.id}#${rank}`)) ++rank;
  chunk.id = `i${event.id}#${rank}`;
  let seen: SeenChunk = {
    chunk,
    display: event.display,
    eventStart: event.start.getTime(),
    eventEnd: event.end.getTime(),
    resourceIds: event.resourceIds,
  };
  const prev = kept.get(chunk.id);
  if (prev && sameTimeChunk(prev, seen)) seen = prev;
  next.set(chunk.id, seen);
  return seen.chunk;
}

function allTimeChunks(h: TimeChunkHelpers, filteredEvents: ChunkEvent[], grid: GridDay[][], kept: Map<string, SeenChunk>): Pass {
  let chunks: TimeChunk[] = [];
  let bgChunks: TimeChunk[] = [];
  const allDayChunks: TimeChunk[] = [];
  const allDayBgChunks: TimeChunk[] = [];
  // Pushed, not concatenated: a concat per event and column copied the whole list each time.
  const byResource = grid.map(daysByResource);
  for (const event of filteredEvents)
    for (const [row, days] of grid.entries())
      if (h.bgEvent(event.display)) {
        bgChunks.push(...h.createChunks(event, daysOfEvent(event, days, byResource[row])));
        if (event.allDay) allDayBgChunks.push(...h.createAllDayChunks(event, days));
      } else if (event.allDay) allDayChunks.push(...h.createAllDayChunks(event, days));
      else chunks.push(...h.createChunks(event, daysOfEvent(event, days, byResource[row])));
  h.groupChunks(chunks);
  h.prepareAllDayChunks(allDayChunks);
  // A chunk that comes out as it was keeps its object: its event is not drawn again. Any
  // change of the events (a drag's start and drop, one event updated) made every chunk
  // anew, and every event drawn updated its whole content and style.
  const next = new Map<string, SeenChunk>();
  chunks = chunks.map((chunk) => keepSameTimeChunk(chunk, kept, next));
  bgChunks = bgChunks.map((chunk) => keepSameTimeChunk(chunk, kept, next));
  const sources = new Map<ChunkEvent, ChunkSource>();
  for (const event of filteredEvents) sources.set(event, timeChunkSource(event));
  for (const chunk of chunks) sources.get(chunk.event)?.chunks.push(chunk);
  for (const chunk of bgChunks) sources.get(chunk.event)?.chunks.push(chunk);
  return { grid, byResource, sources, kept: next, chunks, bgChunks, allDayChunks, allDayBgChunks };
}

/**
 * The chunks of a pass on the grid of the previous one, or undefined when it is better made whole:
 * the events met again unchanged keep their chunks, and only the columns where an event came,
 * went or changed are made and grouped again, with every event in them. All-day events are laid
 * out together, so a change of one of them makes the pass whole.
 */
function changedTimeChunks(h: TimeChunkHelpers, filteredEvents: ChunkEvent[], grid: GridDay[][], last: Pass, kept: Map<string, SeenChunk>): Pass | undefined {
  const { byResource, sources } = last;
  const dirty = new Set<number>();
  const made = new Map<ChunkEvent, TimeChunk[]>();
  const met = new Set<ChunkEvent>();
  const gone: ChunkSource[] = [];
  let changes = 0;
  const make = (event: ChunkEvent) => {
    const chunks: TimeChunk[] = [];
    for (const [row, days] of grid.entries()) chunks.push(...h.createChunks(event, daysOfEvent(event, days, byResource[row])));
    return chunks;
  };
  for (const event of filteredEvents) {
    if (met.has(event)) return undefined;
    met.add(event);
    const source = sources.get(event);
    if (source && sameTimeChunkSource(source, event)) continue;
    if (event.allDay || source?.allDay || ++changes > Math.max(40, filteredEvents.length / 4)) return undefined;
    if (source) {
      gone.push(source);
      if (!h.bgEvent(source.display)) for (const chunk of source.chunks) dirty.add(chunk.gridColumn);
    }
    const chunks = make(event);
    if (!h.bgEvent(event.display)) for (const chunk of chunks) dirty.add(chunk.gridColumn);
    made.set(event, chunks);
  }
  for (const [event, source] of sources)
    if (!met.has(event)) {
      if (source.allDay) return undefined;
      gone.push(source);
      if (!h.bgEvent(source.display)) for (const chunk of source.chunks) dirty.add(chunk.gridColumn);
    }
  // The kept chunks of the pass, the previous pass's map changed in place: the chunks made again
  // leave it (to be compared with their new ones), those of events changed or gone too.
  const before = new Map<string, SeenChunk | undefined>();
  const leave = (chunk: TimeChunk) => {
    before.set(chunk.id!, kept.get(chunk.id!));
    kept.delete(chunk.id!);
  };
  for (const source of gone) for (const chunk of source.chunks) leave(chunk);
  const chunks: TimeChunk[] = [];
  const bgChunks: TimeChunk[] = [];
  const fresh: [TimeChunk[], number][] = [];
  const remade: [ChunkSource, TimeChunk[], number, number][] = [];
  const nextSources = new Map<ChunkEvent, ChunkSource>();
  for (const event of filteredEvents) {
    const source = sources.get(event);
    const eventChunks = made.get(event);
    if (event.allDay || (!eventChunks && (h.bgEvent(event.display) || !source!.chunks.some((chunk) => dirty.has(chunk.gridColumn))))) {
      // Met again as it was, in columns made as they were: its chunks as they are.
      nextSources.set(event, source!);
      if (!event.allDay) (h.bgEvent(event.display) ? bgChunks : chunks).push(...source!.chunks);
      continue;
    }
    // In a column made again (changed, or beside one that did): made again there, to be grouped
    // with the column's other events; its chunks in other columns kept.
    const list = h.bgEvent(event.display) ? bgChunks : chunks;
    const from = list.length;
    if (eventChunks) for (const chunk of eventChunks) fresh.push([list, list.push(chunk) - 1]);
    else
      for (const [i, chunk] of make(event).entries()) {
        const old = source!.chunks[i]!;
        if (dirty.has(chunk.gridColumn)) {
          leave(old);
          fresh.push([list, list.push(chunk) - 1]);
        } else list.push(old);
      }
    const nextSource = timeChunkSource(event);
    nextSources.set(event, nextSource);
    remade.push([nextSource, list, from, list.length]);
  }
  h.groupChunks(fresh.filter(([list]) => list === chunks).map(([list, i]) => list[i]!));
  // The chunks made again kept as they were when they come out the same (their group included).
  for (const [list, i] of fresh) list[i] = keepSameTimeChunk(list[i]!, before, kept);
  for (const [source, list, from, to] of remade) source.chunks = list.slice(from, to);
  return {
    grid,
    byResource,
    sources: nextSources,
    kept,
    chunks,
    bgChunks,
    allDayChunks: last.allDayChunks,
    allDayBgChunks: last.allDayBgChunks,
  };
}

/** The passes of one time grid view, given the library's helpers. */
export function timeChunkPasses(h: TimeChunkHelpers): TimeChunkPasses {
  let kept = new Map<string, SeenChunk>();
  let last: Pass | undefined;
  // The days of each resource by row, made once per grid: the dragged copy changes at every
  // move to another slot, and each time met only the days of its resources instead of every
  // day of the grid.
  let byResourceOf: GridDay[][] | undefined;
  let byResource: ByResource[] = [];
  return {
    eventChunks(filteredEvents, grid) {
      // Only the columns whose events changed are made again (a drop changes two of them, a
      // drag's start one), on the same grid; otherwise every chunk of every event.
      const pass = h.untrack(
        () => (last && last.grid === grid && changedTimeChunks(h, filteredEvents, grid, last, kept)) || allTimeChunks(h, filteredEvents, grid, kept),
      );
      kept = pass.kept;
      last = pass;
      return { chunks: pass.chunks, bgChunks: pass.bgChunks, allDayChunks: pass.allDayChunks, allDayBgChunks: pass.allDayBgChunks };
    },
    iEventChunks(iEvents, grid) {
      const iChunks: TimeChunk[] = [];
      const allDayIChunks: TimeChunk[] = [];
      if (byResourceOf !== grid) {
        byResourceOf = grid;
        byResource = grid.map(daysByResource);
      }
      for (const [, event] of iEvents) {
        if (!event) continue;
        h.untrack(() => {
          for (const [row, days] of grid.entries())
            if (event.allDay) allDayIChunks.push(...h.createAllDayChunks(event, days, false));
            else iChunks.push(...h.createChunks(event, daysOfEvent(event, days, byResource[row]), false));
        });
      }
      return { iChunks, allDayIChunks };
    },
  };
}

/**
 * The plugin that gives the library's time grids these passes: listed with the library's own
 * plugins, it adds the `timeChunks` option (the library keeps only the options a plugin names).
 */
export const timeChunksPlugin = {
  createOptions(options: Record<string, unknown>) {
    options.timeChunks = timeChunkPasses;
  },
};
