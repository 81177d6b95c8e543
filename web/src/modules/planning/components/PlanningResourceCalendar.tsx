// The planning's calendar: the resource-scheduling library mounted once behind this wrapper,
// fed by options. Every call to the library's own operations goes through `withCalendarApi`,
// which runs it on the next microtask, never while React renders; the gesture handlers are
// read from a ref so the library keeps one set of callbacks.
import { createCalendar, destroyCalendar, Interaction, ResourceTimeGrid, ResourceTimeline, TimeGrid, type Calendar } from '@event-calendar/core';
import '@event-calendar/core/index.css';
import './calendarEventsBox.css';
import { timeChunksPlugin } from './timeChunks';
import { type CSSProperties, forwardRef, useEffect, useImperativeHandle, useMemo, useRef } from 'react';
import type { PlanningGeneralSettings } from '../planningViewConfig';
import { type ColumnRange, columnsInView, columnWindow, eventsInColumns } from '../utils/columnWindow';
import { dayHeaderText } from '../utils/dayHeaderText';
import { localDay, localIso } from '../utils/localIso';
import { displayedSlotRows, fillingSlotHeight } from '../utils/fillingSlotHeight';
import { clockText, foldedDayEnd, foldedTime, type LunchFold, lunchFoldOf, minutesOf, unfoldedTime } from '../utils/lunchFold';
import { planningCore, type PlanningViewMode } from '../utils/planningCore';
import { afterNextPaint } from '../../../utils/afterNextPaint';
import { EventContents } from './EventContents';
import type { EventView } from './renderEventContent';

export interface CalendarEventInput {
  id: string;
  resourceId?: string;
  resourceIds?: string[];
  display?: 'auto' | 'background';
  start: string;
  end: string;
  title: string;
  editable: boolean;
  /** Given with `editable`: the library's own defaults of these win over an event's `editable`. */
  startEditable: boolean;
  durationEditable: boolean;
  classNames: string[];
  styles: string[];
  backgroundColor: string;
  extendedProps: Record<string, unknown>;
}

export interface CalendarGestures {
  onEventDrop(info: { id: string; start: string; end: string; resourceId: string | null; revert: () => void }): void;
  onEventResize(info: { id: string; start: string; end: string; revert: () => void }): void;
  dragAllowed(info: { id: string; start: string; end: string }): boolean;
  onEventClick(info: { id: string; x: number; y: number; slot: { date: string; resourceId: string | null } | null }): void;
  onDateClick(info: { date: string; resourceId: string | null }): void;
  onResourceClick(resourceId: string): void;
  onDayHeaderClick(date: string): void;
  onDatesSet(date: string): void;
  /** What an event shows; none for the shaded hours. */
  eventView(info: { id: string; timeText: string }): EventView | undefined;
  /** Everything an event's view is made of: while each is the same, its view is not asked again. */
  eventViewInputs?(id: string): readonly unknown[] | undefined;
  resourceTitle(resourceId: string, title: string): string;
  /** The tooltip of an event, asked when the pointer first enters it. */
  eventTooltip?(id: string): string;
}

export interface PlanningCalendarHandle {
  withCalendarApi(run: (calendar: Calendar) => void): void;
  navigatePrev(): void;
  navigateNext(): void;
  gotoDate(date: string): void;
  /** The slot under a point of the screen: its date-time and resource. */
  slotAt(x: number, y: number): { date: string; resourceId: string | null } | null;
  scrollToEvent(id: string): void;
  updateSize(): void;
}

interface Props {
  viewMode: PlanningViewMode;
  general: PlanningGeneralSettings;
  currentDate: string;
  resources: { id: string; title: string }[];
  events: CalendarEventInput[];
  /**
   * The events follow a gesture the calendar already shows: the library is given them (and asks
   * the events' views again) after the next frame, not in the page's render that brings them.
   */
  eventsAfterGesture?: boolean;
  gestures: CalendarGestures;
  dayHeaderTitle: string;
  locale: string;
}

/** A hidden page is given no frames: what waits for the next one runs after this long there. */
const HIDDEN_PAGE_WAIT_MS = 100;

export const CALENDAR_VIEWS = { day: 'resourceTimeGridDay', twoWeek: 'timeGridTwoWeek', timeline: 'resourceTimelineDay' } as const;

function viewOf(mode: PlanningViewMode, general: PlanningGeneralSettings): string {
  if (mode === 'technicianTwoWeek') return CALENDAR_VIEWS.twoWeek;
  return general.layoutMode === 'horizontal' ? CALENDAR_VIEWS.timeline : CALENDAR_VIEWS.day;
}

const resourceIdOf = (resource: unknown): string | null => {
  const id = (resource as { id?: unknown } | undefined)?.id;
  return id === undefined || id === null ? null : String(id);
};

const clockOf = (date: Date) => clockText(localIso(date));

/** The lunch fold of a view: vertical time grids only. */
function foldOf(view: string, general: PlanningGeneralSettings): LunchFold | null {
  return view === CALENDAR_VIEWS.timeline ? null : lunchFoldOf(general);
}

/** A slot label: the real clock time; the afternoon's first row also shows the morning's end above its own. */
function slotLabel(date: Date, fold: LunchFold | null): string | { domNodes: Node[] } {
  const real = clockText(unfoldedTime(localIso(date), fold));
  if (!fold || date.getHours() * 60 + date.getMinutes() !== fold.from) return real;
  const box = document.createElement('span');
  box.className = 'planning-lunch-slot';
  const above = document.createElement('span');
  above.className = 'planning-lunch-label';
  above.textContent = fold.morningEnd;
  box.append(above, document.createTextNode(real));
  return { domNodes: [box] };
}

export const PlanningResourceCalendar = forwardRef<PlanningCalendarHandle, Props>(function PlanningResourceCalendar(props, ref) {
  const host = useRef<HTMLDivElement>(null);
  const calendar = useRef<Calendar | null>(null);
  const gestures = useRef(props.gestures);
  gestures.current = props.gestures;
  const latest = useRef(props);
  latest.current = props;
  const contents = useRef(new EventContents());
  // The events the library holds, each with the text of the input it was given.
  const given = useRef(new Map<string, GivenEvent>());
  const labels = useRef(new LabelContents());
  // Every event of the range, and the columns of the day view whose events the library holds
  // (null: all of them); a gesture on: the window only grows.
  const allEvents = useRef<CalendarEventInput[]>([]);
  const columns = useRef<ColumnRange | null>(null);
  const gestureOn = useRef(false);

  // Settings compared by value: a new object with the same settings reconfigures nothing.
  const generalKey = JSON.stringify(props.general);
  const general = useMemo(() => props.general, [generalKey]); // eslint-disable-line react-hooks/exhaustive-deps
  const fold = useMemo(() => foldOf(viewOf(props.viewMode, general), general), [props.viewMode, general]);
  const foldRef = useRef(fold);
  foldRef.current = fold;
  // Times the calendar hands back, on the real clock.
  const real = (date: Date | null | undefined, isEnd = false) => (date ? unfoldedTime(localIso(date), foldRef.current, isEnd) : '');

  // Each event's content from what the page shows of it, one function for the calendar's life:
  // when what the page shows changes, the events drawn are brought up to date here (below), and
  // the calendar is not made to ask every event again.
  const eventContent = (info: { event: { id: string; start: Date; end: Date; display?: string }; timeText: string }) => {
    const id = String(info.event.id);
    const timeText = foldRef.current ? `${clockText(real(info.event.start))} - ${clockText(real(info.event.end, true))}` : info.timeText;
    return contents.current.content(
      id,
      contentSlot(id, info.event.display),
      timeText,
      () => gestures.current.eventView({ id, timeText }),
      () => gestures.current.eventViewInputs?.(id),
    );
  };

  const withCalendarApi = (run: (c: Calendar) => void) =>
    queueMicrotask(() => {
      if (calendar.current) run(calendar.current);
    });

  const scroller = () => host.current?.querySelector<HTMLElement>('.ec-main') ?? null;
  /** The columns the day view shows now, or null in the other views (all their events are given). */
  const columnsShown = (): ColumnRange | null => {
    const p = latest.current;
    const main = scroller();
    if (viewOf(p.viewMode, p.general) !== CALENDAR_VIEWS.day || !main) return null;
    const labels = main.querySelector<HTMLElement>('.ec-sidebar')?.offsetWidth ?? 0;
    // A page not shown yet (its tab in the background) is as wide as the window.
    const width = (main.clientWidth || window.innerWidth) - labels;
    return columnsInView(Math.abs(main.scrollLeft), width, p.general.columnWidth, p.resources.length);
  };
  /** Gives the library the events of the columns in the window. */
  const giveEvents = () =>
    withCalendarApi((c) => {
      const range = columns.current;
      const resources = latest.current.resources;
      const next = range ? eventsInColumns(allEvents.current, new Set(resources.slice(range.first, range.last + 1).map((r) => r.id))) : allEvents.current;
      applyEvents(c, next, given.current, contents.current);
    });
  /** The window for the columns in view; the events given again when it moved. */
  const followColumns = () => {
    const shown = columnsShown();
    const next = shown ? columnWindow(shown, latest.current.resources.length, columns.current, gestureOn.current) : null;
    const current = columns.current;
    if (next?.first === current?.first && next?.last === current?.last) return false;
    columns.current = next;
    return true;
  };
  /** A gesture ended: after its drop, the window narrows to the view again. */
  const gestureEnded = () => {
    gestureOn.current = false;
    requestAnimationFrame(() => {
      if (followColumns()) giveEvents();
    });
  };

  /**
   * A drop or resize the library has drawn: recorded as given there, and as the range's event
   * there too until the page's list says so (its write follows the frame), so the window's
   * columns given again meanwhile (the gesture's end narrows it) do not draw it back.
   */
  const placed = (id: string, event: Calendar.Event, resourceId: string | null | undefined, revert: () => void) => {
    const undo = placedByLibrary(given.current, id, event, resourceId, revert);
    const input = given.current.get(id)?.input;
    const before = allEvents.current.find((e) => e.id === id);
    if (!input || !before || undo === revert) return revert;
    const swap = (from: CalendarEventInput, to: CalendarEventInput) => {
      const at = allEvents.current.indexOf(from);
      if (at < 0) return;
      const events = allEvents.current.slice();
      events[at] = to;
      allEvents.current = events;
    };
    swap(before, input);
    return () => {
      swap(input, before);
      undo();
    };
  };

  useImperativeHandle(ref, () => ({
    withCalendarApi,
    navigatePrev: () => withCalendarApi((c) => c.prev()),
    navigateNext: () => withCalendarApi((c) => c.next()),
    gotoDate: (date) => withCalendarApi((c) => c.gotoDate(date)),
    slotAt: (x, y) => {
      const info = calendar.current?.dateFromPoint(x, y);
      if (!info) return null;
      return { date: real(info.date), resourceId: resourceIdOf(info.resource) };
    },
    scrollToEvent: (id) => {
      const find = () => host.current?.querySelector(`[data-event-id="${CSS.escape(id)}"]`);
      const node = find();
      if (node) return node.scrollIntoView({ block: 'center', inline: 'center' });
      // A column outside the window holds no element yet: its column is scrolled to first.
      const main = scroller();
      const resource = allEvents.current.find((e) => e.id === id)?.resourceId;
      const index = latest.current.resources.findIndex((r) => r.id === resource);
      if (!main || index < 0) return;
      main.scrollLeft = Math.max(0, (index + 0.5) * latest.current.general.columnWidth - main.clientWidth / 2);
      if (followColumns()) giveEvents();
      requestAnimationFrame(() => requestAnimationFrame(() => find()?.scrollIntoView({ block: 'center', inline: 'center' })));
    },
    updateSize: () => withCalendarApi((c) => c.setOption('height', '100%')),
  }));

  useEffect(() => {
    const p = latest.current;
    const g = () => gestures.current;
    const mark = gestureMark(() => host.current?.querySelector<HTMLElement>(':scope > .ec') ?? null);
    const options = {
      view: viewOf(p.viewMode, p.general),
      date: p.currentDate,
      locale: p.locale,
      firstDay: 1,
      headerToolbar: { start: '', center: '', end: '' },
      allDaySlot: false,
      height: '100%',
      nowIndicator: true,
      datesAboveResources: true,
      editable: true,
      // No slot pointer: it was drawn over the events under the mouse, and move mode has its ghost.
      pointer: false,
      // A function rather than Intl options: the library then formats no range through Intl on every
      // redraw of a dragged event.
      eventTimeFormat: (start: Date, end?: Date) => (end ? `${clockOf(start)} - ${clockOf(end)}` : clockOf(start)),
      slotLabelFormat: (date: Date) => slotLabel(date, foldRef.current),
      views: {
        timeGridTwoWeek: { type: 'timeGridWeek', duration: { weeks: 2 } },
      },
      resources: p.resources,
      events: [],
      eventContent,
      eventDidMount: (info: { el: HTMLElement; event: { id: string; display?: string } }) => {
        const id = String(info.event.id);
        info.el.dataset.eventId = id;
        contents.current.mounted(contentSlot(id, info.event.display), info.el);
        // Set as the title attribute: plain text, whatever the record holds. Not while a button is
        // held (a drag passing over events, or its dragged copy appearing under the pointer): the
        // core builds the text, and no tooltip shows then; it is built at the next plain move.
        // Built once the frame the pointer came in is painted: at a drop the pointer comes over
        // the dropped event in the drop's own frame (the gesture's cover leaves it then), and a
        // tooltip shows long after a frame anyway.
        let pending = false;
        let queued = false;
        const build = () => {
          queued = false;
          const tip = g().eventTooltip?.(id);
          if (tip) info.el.title = tip;
        };
        const tooltip = (e: MouseEvent) => {
          if (e.type === 'mousemove' && !pending) return;
          pending = e.buttons !== 0;
          if (pending || queued) return;
          queued = true;
          afterNextPaint(build, HIDDEN_PAGE_WAIT_MS);
        };
        info.el.addEventListener('mouseenter', tooltip);
        info.el.addEventListener('mousemove', tooltip);
      },
      // The class of the box the time grid draws its events in (calendarEventsBox.css). The
      // gesture's state is not the calendar's class (the library's interaction classes are
      // blank): gestureMark holds it as an attribute. A gesture keeps the columns it passed; the
      // window follows the view again after it.
      theme: (theme: Record<string, string>) => ({ ...theme, eventsBox: 'ec-events-box', ...NO_GESTURE_CLASSES }),
      eventDragStart: () => {
        gestureOn.current = true;
        mark.start('ec-dragging');
      },
      eventResizeStart: () => {
        gestureOn.current = true;
        mark.start(viewOf(latest.current.viewMode, latest.current.general) === CALENDAR_VIEWS.timeline ? 'ec-resizing-x' : 'ec-resizing-y');
      },
      eventDragStop: () => {
        mark.end();
        gestureEnded();
      },
      eventResizeStop: () => {
        mark.end();
        gestureEnded();
      },
      eventDrop: (info: { event: Calendar.Event; newResource?: unknown; revert: () => void }) => {
        const id = String(info.event.id);
        const resourceId = info.newResource !== undefined ? resourceIdOf(info.newResource) : info.event.resourceIds?.length ? String(info.event.resourceIds[0]) : null;
        const revert = placed(id, info.event, info.newResource !== undefined ? resourceId : undefined, info.revert);
        g().onEventDrop({ id, start: real(info.event.start), end: real(info.event.end, true), resourceId, revert });
      },
      eventResize: (info: { event: Calendar.Event; revert: () => void }) => {
        const id = String(info.event.id);
        const revert = placed(id, info.event, undefined, info.revert);
        g().onEventResize({ id, start: real(info.event.start), end: real(info.event.end, true), revert });
      },
      dragConstraint: (info: { event: Calendar.Event }) =>
        mark.allowed(g().dragAllowed({ id: String(info.event.id), start: real(info.event.start), end: real(info.event.end, true) })),
      resizeConstraint: (info: { event: Calendar.Event }) =>
        mark.allowed(g().dragAllowed({ id: String(info.event.id), start: real(info.event.start), end: real(info.event.end, true) })),
      eventClick: (info: { event: Calendar.Event; jsEvent: MouseEvent }) => {
        const slot = calendar.current?.dateFromPoint(info.jsEvent.clientX, info.jsEvent.clientY);
        g().onEventClick({
          id: String(info.event.id),
          x: info.jsEvent.clientX,
          y: info.jsEvent.clientY,
          slot: slot ? { date: real(slot.date), resourceId: resourceIdOf(slot.resource) } : null,
        });
      },
      dateClick: (info: { date: Date; resource?: unknown }) => g().onDateClick({ date: real(info.date), resourceId: resourceIdOf(info.resource) }),
      datesSet: (info: { start: Date }) => g().onDatesSet(localDay(info.start)),
      // The library asks every column's label again whenever its events change (a drag's start,
      // each drop): a label already shown keeps its element.
      resourceLabelContent: (info: { resource: { id: unknown; title: unknown }; date?: Date }) => {
        const id = String(info.resource.id);
        const title = g().resourceTitle(id, String(info.resource.title ?? ''));
        return labels.current.content(`${id}|${info.date?.getTime() ?? ''}`, title, () => {
          const label = document.createElement('span');
          label.className = 'planning-resource-label';
          label.textContent = title;
          label.dataset.resourceId = id;
          label.addEventListener('click', () => g().onResourceClick(id));
          return label;
        });
      },
      resourceLabelDidMount: (info: { resource: { id: unknown }; date?: Date; el: HTMLElement }) =>
        labels.current.mounted(`${String(info.resource.id)}|${info.date?.getTime() ?? ''}`, info.el),
      dayHeaderFormat: (date: Date) => {
        const header = document.createElement('span');
        header.textContent = dayHeaderText(date, latest.current.locale);
        if (latest.current.viewMode === 'technicianTwoWeek') {
          header.className = 'planning-day-header';
          header.title = latest.current.dayHeaderTitle;
          header.dataset.day = localDay(date);
          header.addEventListener('click', () => g().onDayHeaderClick(localDay(date)));
        }
        return { domNodes: [header] };
      },
    };
    const created = createCalendar(host.current!, [ResourceTimeGrid, ResourceTimeline, TimeGrid, Interaction, timeChunksPlugin], options as unknown as Calendar.Options);
    calendar.current = created;
    const cover = gestureCover(host.current!);
    // A gesture the browser cancels (a touch taken over) ends without its stop callback.
    const cancelled = () => mark.end();
    window.addEventListener('pointercancel', cancelled);
    return () => {
      window.removeEventListener('pointercancel', cancelled);
      calendar.current = null;
      cover.remove();
      void destroyCalendar(created);
    };
  }, []);

  const set = (name: string, value: unknown) => withCalendarApi((c) => c.setOption(name as keyof Calendar.Options, value as never));
  const view = viewOf(props.viewMode, general);
  useEffect(() => set('view', view), [view]); // eslint-disable-line react-hooks/exhaustive-deps
  // Compared by value: new resources redraw every column header (and the library then reads each one's text back).
  const resourcesKey = JSON.stringify(props.resources);
  useEffect(() => set('resources', props.resources), [resourcesKey]); // eslint-disable-line react-hooks/exhaustive-deps
  // Hours outside the working ones, shaded behind the events of every column.
  const offHours = useMemo<CalendarEventInput[]>(() => {
    const range = planningCore.rangeOf(props.currentDate, props.viewMode);
    const resourceIds = props.resources.map((r) => r.id);
    return planningCore.nonWorkingPeriods(general, range.firstDay, range.lastDay, fold !== null).map((period, i) => ({
      id: `off-hours-${i}`,
      resourceIds,
      display: 'background',
      start: period.start,
      end: period.end,
      title: '',
      editable: false,
      startEditable: false,
      durationEditable: false,
      classNames: ['planning-off-hours'],
      styles: [],
      backgroundColor: 'transparent',
      extendedProps: { type: 'offHours' },
    }));
  }, [general, fold, props.currentDate, props.viewMode, props.resources]);
  // What the events show may have changed (selection, badges, distances, texts, or only the
  // store's version after a save or a hub event): each event drawn whose inputs changed is asked
  // again, and only those whose view changed get new nodes.
  const firstContent = useRef(true);
  // A gesture's events: the page's render that brings them and the library's update of its
  // events (with the layout of its grid) each make a frame's work, and they run in two frames.
  // Only the render that brings them: the page's later renders (a selection) update it at once.
  const eventsSeen = useRef(props.events);
  const settling = props.eventsAfterGesture === true && eventsSeen.current !== props.events;
  const settle = (run: () => void) => (settling ? afterNextPaint(run, HIDDEN_PAGE_WAIT_MS) : run());
  useEffect(() => {
    if (firstContent.current) firstContent.current = false;
    else
      settle(() =>
        withCalendarApi(() =>
          contents.current.refresh(
            (id, timeText) => gestures.current.eventView({ id, timeText }),
            (id) => gestures.current.eventViewInputs?.(id),
          ),
        ),
      );
  }, [props.gestures.eventView]); // eslint-disable-line react-hooks/exhaustive-deps
  // The columns are measured again only when they changed: the page has just been written to, and
  // reading its geometry now would lay it out once more before the frame does.
  const columnsKey = `${view}|${resourcesKey}|${general.columnWidth}`;
  const measuredFor = useRef('');
  // The folded copy of each event, kept while the event and the fold are the same.
  const foldedCopies = useMemo(() => new WeakMap<CalendarEventInput, CalendarEventInput>(), [fold]);
  useEffect(() => {
    allEvents.current = foldEvents([...props.events, ...offHours], fold, foldedCopies);
    const measure = measuredFor.current !== columnsKey;
    measuredFor.current = columnsKey;
    // After the library's own update of the options set above (view, resources, widths).
    settle(() =>
      withCalendarApi(() => {
        if (measure) followColumns();
        giveEvents();
      }),
    );
  }, [props.events, offHours, fold, columnsKey]); // eslint-disable-line react-hooks/exhaustive-deps
  useEffect(() => {
    eventsSeen.current = props.events;
  }, [props.events]);
  // A press on an event does not focus it. The calendar makes a dragged event unfocusable at the
  // drag start (it takes its tab stop away), and a focused element losing it makes the browser lay
  // out the whole page there and then, in the middle of the calendar's update. The keys act on the
  // selection through the page, not on the focused event.
  useEffect(() => {
    const el = host.current;
    if (!el) return;
    const press = (e: MouseEvent) => {
      if (e.button === 0 && e.target instanceof Element && e.target.closest('.ec-event')) e.preventDefault();
    };
    el.addEventListener('mousedown', press, true);
    return () => el.removeEventListener('mousedown', press, true);
  }, []);
  // Scrolled or resized: the window follows the columns in view, at most once a frame.
  useEffect(() => {
    const el = host.current;
    if (!el) return;
    let frame = 0;
    const follow = () => {
      if (frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        if (followColumns()) giveEvents();
      });
    };
    el.addEventListener('scroll', follow, { capture: true, passive: true });
    const resized = new ResizeObserver(follow);
    resized.observe(el);
    return () => {
      cancelAnimationFrame(frame);
      el.removeEventListener('scroll', follow, { capture: true });
      resized.disconnect();
    };
  }, []); // eslint-disable-line react-hooks/exhaustive-deps
  useEffect(() => {
    set('slotDuration', general.slotDuration);
    set('snapDuration', general.slotDuration);
    set('slotMinTime', `${general.businessHours.morning.start}:00`);
    set('slotMaxTime', `${foldedDayEnd(general.businessHours.afternoon.end, fold)}:00`);
    set('slotLabelFormat', (date: Date) => slotLabel(date, fold));
    set('columnWidth', `${general.columnWidth}px`);
    set('slotWidth', general.columnWidth);
  }, [general, fold]); // eslint-disable-line react-hooks/exhaustive-deps
  // The time grid's rows fill the height the page gives the calendar, at every size of it (the
  // window resized, the side panel folded): the calendar's height less what stands above and
  // around its rows (the day and technician headers, the borders, a horizontal scroll bar),
  // shared by the day's rows. The timeline's rows are the technicians, stretched by the library.
  useEffect(() => {
    const el = host.current;
    if (!el || view === CALENDAR_VIEWS.timeline) return;
    const rows = displayedSlotRows(general, fold);
    let frame = 0;
    let given = 0;
    let watched: HTMLElement | null = null;
    const fit = () => {
      frame = 0;
      const main = el.querySelector<HTMLElement>('.ec-main');
      if (!main) return;
      // The grid's own box changes with its headers (the technicians' names drawn, a view
      // changed): the rows are shared again then; given the same height, nothing changes.
      if (main !== watched) {
        if (watched) resized.unobserve(watched);
        resized.observe(main);
        watched = main;
      }
      const above = main.getBoundingClientRect().top - el.getBoundingClientRect().top;
      // The grid shrinks to the calendar when its rows overflow: its headers and its frame (the
      // borders and a horizontal scroll bar) are measured, not the rows' box.
      const header = main.querySelector<HTMLElement>('.ec-header')?.offsetHeight ?? 0;
      const around = header + main.offsetHeight - main.clientHeight;
      const height = fillingSlotHeight(el.clientHeight - above - around, rows);
      if (height === given) return;
      given = height;
      set('slotHeight', height);
    };
    const refit = () => {
      if (!frame) frame = requestAnimationFrame(fit);
    };
    const resized = new ResizeObserver(refit);
    resized.observe(el);
    refit();
    return () => {
      cancelAnimationFrame(frame);
      resized.disconnect();
    };
  }, [view, general, fold]); // eslint-disable-line react-hooks/exhaustive-deps

  // The now line of a folded grid is the page's own: the library places its line by the real clock
  // on the displayed rows, and draws none past the displayed day's end, which the fold moved up by
  // the folded span. Today's columns carry it at the displayed row of the time; inside the folded
  // span it sits on the double line.
  const dayStart = general.businessHours.morning.start;
  const dayEnd = general.businessHours.afternoon.end;
  useEffect(() => set('nowIndicator', fold === null), [fold]); // eslint-disable-line react-hooks/exhaustive-deps
  useEffect(() => {
    const el = host.current;
    if (!el || !fold) return;
    const place = () => {
      const now = new Date();
      const rows = nowLineRows(now.getHours() * 60 + now.getMinutes(), dayStart, dayEnd, fold);
      if (rows === null) delete el.dataset.nowLine;
      else {
        el.dataset.nowLine = '';
        el.style.setProperty('--planning-now-rows', String(rows));
      }
    };
    place();
    const timer = setInterval(place, 30_000);
    return () => {
      clearInterval(timer);
      delete el.dataset.nowLine;
    };
  }, [fold, dayStart, dayEnd]);

  return (
    <div
      ref={host}
      className="planning-calendar relative h-full"
      data-view={view}
      data-lunch-fold={fold ? `${fold.morningEnd}-${fold.afternoonStart}` : undefined}
      style={fold ? ({ '--planning-lunch-row': fold.rowIndex } as CSSProperties) : undefined}
    />
  );
});

/** The library's classes of a gesture's state, blank: gestureMark gives that state instead. */
const NO_GESTURE_CLASSES = { dragging: '', resizingX: '', resizingY: '', selecting: '', notAllowed: '' };

/**
 * The gesture's state (its cursor) as an attribute of its own name on the calendar,
 * "data-ec-dragging", "data-ec-resizing-y" or "-x", "data-ec-not-allowed" while the place under
 * the pointer is refused, not as a class: a change of the calendar's class attribute makes the
 * browser style every element of the grid again (a rule with a [class…] selector before a
 * descendant combinator does, such as typography's not-prose), and one attribute for every state
 * would restyle the elements that each state's rules name at any change. planning.css gives the
 * cursor to the gesture's cover from it.
 */
function gestureMark(calendarEl: () => HTMLElement | null) {
  let gesture: string | undefined;
  let shown: { el: HTMLElement; name: string } | undefined;
  const show = (name: string | undefined) => {
    const el = name ? calendarEl() : null;
    if (shown && (shown.el !== el || shown.name !== name)) {
      shown.el.removeAttribute(`data-${shown.name}`);
      shown = undefined;
    }
    if (el && name && !shown) {
      el.setAttribute(`data-${name}`, '');
      shown = { el, name };
    }
  };
  return {
    start(name: string) {
      gesture = name;
      show(name);
    },
    /** The answer of a constraint, passed on: a refused place shows as not allowed. */
    allowed(answer: boolean) {
      if (gesture) show(answer === false ? 'ec-not-allowed' : gesture);
      return answer;
    },
    end() {
      gesture = undefined;
      show(undefined);
    },
  };
}

/**
 * The element laid over the calendar while a drag or a resize lasts (shown by planning.css when the
 * calendar holds the gesture's attribute), which gives the gesture's cursor over the whole calendar:
 * the cursor of one element shown, instead of an inherited cursor on the calendar, whose change makes
 * the browser style every element of the grid again at the gesture's start and end. The library finds
 * the slot under the pointer among all the elements at that point, so the cover hides no slot from it.
 * The wheel over the cover scrolls what it would have scrolled under the pointer: the first element
 * that scrolls on that axis among those under the cover and their parents.
 */
function gestureCover(host: HTMLElement): HTMLElement {
  const cover = document.createElement('div');
  cover.className = 'planning-gesture-cover';
  cover.setAttribute('aria-hidden', 'true');
  cover.addEventListener(
    'wheel',
    (e) => {
      if (e.ctrlKey || e.metaKey) return;
      let [x, y] = e.shiftKey && !e.deltaX ? [e.deltaY, 0] : [e.deltaX, e.deltaY];
      let el: Element | null = document.elementsFromPoint(e.clientX, e.clientY).find((under) => under !== cover) ?? null;
      for (; el && (x || y); el = el.parentElement) {
        const style = getComputedStyle(el);
        const scrolls = (overflow: string) => overflow === 'auto' || overflow === 'scroll';
        if (y && scrolls(style.overflowY)) {
          const before = el.scrollTop;
          el.scrollTop += y;
          if (el.scrollTop !== before) y = 0;
        }
        if (x && scrolls(style.overflowX)) {
          const before = el.scrollLeft;
          el.scrollLeft += x;
          if (el.scrollLeft !== before) x = 0;
        }
      }
    },
    { passive: true },
  );
  host.append(cover);
  return cover;
}

/** The displayed row (fractional) of a time of day in a folded grid, or null outside the day shown. */
export function nowLineRows(minutes: number, dayStart: string, dayEnd: string, fold: LunchFold): number | null {
  const start = minutesOf(dayStart);
  if (minutes < start || minutes > minutesOf(dayEnd)) return null;
  const folded = minutes < fold.from ? 0 : Math.min(minutes - fold.from, fold.shift);
  return (minutes - start - folded) / fold.slot;
}

/** Up to this many changed events (or as many as the list holds), they go one by one. */
const FEW_CHANGES = 40;

/**
 * The events handed to the library. A whole new list makes it parse every event again and draw
 * each as a new element (all of a day's 500 after any save); changes fewer than the list's
 * events (a save, the window's columns moving a few columns) go one by one, so the other events
 * keep their elements.
 */
function applyEvents(c: Calendar, next: CalendarEventInput[], given: Map<string, GivenEvent>, contents: EventContents) {
  // The very input given before is unchanged (the page keeps an unchanged event's object): its text
  // is not written again.
  const texts = new Map(next.map((e) => {
    const before = given.get(e.id);
    return [e.id, before?.input === e ? textOf(before) : JSON.stringify(e)];
  }));
  const removed = [...given.keys()].filter((id) => !texts.has(id));
  const changed = next.filter((e) => {
    const held = given.get(e.id);
    return held === undefined || textOf(held) !== texts.get(e.id);
  });
  const whole = given.size === 0 || removed.length + changed.length > Math.max(FEW_CHANGES, next.length);
  given.clear();
  for (const e of next) given.set(e.id, { text: texts.get(e.id)!, input: e });
  if (whole) {
    contents.clear();
    c.setOption('events', byStart(next) as never);
    return;
  }
  for (const id of removed) c.removeEventById(id);
  // An event the library does not hold is not updated (it answers null, whatever its types say):
  // it is added. Asking first whether it holds it read every event it holds once more, through its
  // reactive copies, for each change.
  for (const e of changed) if ((c.updateEvent(e as never) as unknown) === null) c.addEvent(e as never);
}

/**
 * The events by start, as the library orders them (a stable sort, the same starts in their
 * order): given in order, its own sort of them at each change of its events (a drag's start, its
 * drop, one event added) meets them in order and goes through them once. Each start is read once
 * here: through the library's comparator, subtracting two dates, sorting a few hundred events
 * took several milliseconds.
 */
function byStart(events: CalendarEventInput[]): CalendarEventInput[] {
  const keyed = events.map((event, i) => ({ event, start: new Date(event.start).getTime(), i }));
  let inOrder = true;
  for (let i = 1; i < keyed.length && inOrder; ++i) if (keyed[i - 1]!.start > keyed[i]!.start) inOrder = false;
  if (inOrder) return events;
  keyed.sort((a, b) => a.start - b.start || a.i - b.i);
  return keyed.map((k) => k.event);
}

/**
 * An event the library holds: the input it was given, and that input's text, written when it is
 * first compared (an event the library placed itself at a drop is compared only when the page's
 * list that follows the save comes, a frame or two after the drop's).
 */
interface GivenEvent {
  text?: string;
  input: CalendarEventInput;
}

const textOf = (held: GivenEvent) => (held.text ??= JSON.stringify(held.input));

/**
 * A drop or resize: the library has already moved its event. It is recorded as given at its new
 * place, so the page's list that follows the save, with that event there, changes nothing in the
 * library (which would otherwise lay out all its events a second time); a revert restores what was
 * given. `resourceId` undefined: the event kept its column.
 */
function placedByLibrary(given: Map<string, GivenEvent>, id: string, event: Calendar.Event, resourceId: string | null | undefined, revert: () => void): () => void {
  const before = given.get(id);
  if (!before || before.input.resourceIds) return revert;
  const input: CalendarEventInput = { ...before.input, start: localIso(event.start), end: localIso(event.end) };
  if (resourceId !== undefined) {
    if (resourceId === null) return revert;
    input.resourceId = resourceId;
  }
  given.set(id, { input });
  return () => {
    if (given.get(id)?.input === input) given.set(id, before);
    revert();
  };
}

/**
 * The columns' labels, each kept while its text is the same. An element already showing its label
 * is given nothing to replace; a new element for it (the header drawn again) takes the label's
 * nodes when it is mounted.
 */
class LabelContents {
  private byKey = new Map<string, { title: string; node: HTMLElement }>();

  content(key: string, title: string, make: () => HTMLElement): { domNodes: Node[] } | Record<string, never> {
    const held = this.byKey.get(key);
    if (held && held.title === title) return held.node.isConnected ? {} : { domNodes: [held.node] };
    const node = make();
    this.byKey.set(key, { title, node });
    if (this.byKey.size > 2048) for (const [k, h] of this.byKey) if (!h.node.isConnected && k !== key) this.byKey.delete(k);
    return { domNodes: [node] };
  }

  mounted(key: string, el: HTMLElement) {
    const held = this.byKey.get(key);
    if (held && held.node.parentNode !== el) el.replaceChildren(held.node);
  }
}

/** The dragged copy of an event has its own nodes; the event left in place (drawn faded) keeps its own. */
const contentSlot = (id: string, display: string | undefined) => (display === 'preview' ? `${id}#preview` : id);

/**
 * The events as the calendar draws them when the lunch rows are folded. An event unchanged since
 * the last time (the page keeps an unchanged event's object) keeps its folded copy in `kept`, so
 * that the library is handed the very object it was given and its text is not written again to
 * compare: a new copy of every event made each of the day's events be written out at each change.
 */
export function foldEvents(events: CalendarEventInput[], fold: LunchFold | null, kept: WeakMap<CalendarEventInput, CalendarEventInput>): CalendarEventInput[] {
  if (!fold) return events;
  return events.map((e) => {
    let folded = kept.get(e);
    if (!folded) {
      folded = { ...e, start: foldedTime(e.start, fold), end: foldedTime(e.end, fold) };
      kept.set(e, folded);
    }
    return folded;
  });
}
