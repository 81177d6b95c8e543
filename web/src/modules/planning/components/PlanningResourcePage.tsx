// The technicians' planning: the appointments of a day, one column (or row) per technician, or
// two weeks of one technician. Moves, resizes and drops write the appointment at once and save
// it when it is valid; other users' changes arrive through the stores.
import { type PointerEvent as ReactPointerEvent, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { openSheet } from '../../tabs/hooks/useTabNavigation';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { useDragToScroll } from '../../tables/hooks/useDragToScroll';
import { useCtrlWheelHorizontalScroll } from '../../tables/hooks/useCtrlWheelHorizontalScroll';
import { usePlanningDateFetch } from '../hooks/usePlanningDateFetch';
import { usePlanningEvents } from '../hooks/usePlanningEvents';
import { usePlanningFieldCatalog } from '../hooks/usePlanningFieldCatalog';
import { usePlanningFilters } from '../hooks/usePlanningFilters';
import { usePlanningHeaderActions } from '../hooks/usePlanningHeaderActions';
import { useHeldStoreVersion } from '../hooks/useHeldStoreVersion';
import { usePlanningMoveGhost } from '../hooks/usePlanningMoveGhost';
import { usePlanningRealtimeSync } from '../hooks/usePlanningRealtimeSync';
import { useRelatedRecordsRefresh } from '../hooks/useRelatedRecordsRefresh';
import { appointmentActionAccess, usePlanningSelection } from '../hooks/usePlanningSelection';
import { usePlanningTechnicians } from '../hooks/usePlanningTechnicians';
import { useTravelReports } from '../hooks/useTravelReports';
import { useUnscheduledAppointments } from '../hooks/useUnscheduledAppointments';
import { usePlanningViewPresets } from '../usePlanningViewPresets';
import { callCore } from '../../../core/callCore';
import { sameFields } from '../../../utils/sameValues';
import { fieldLinesMemo, lineStoresOf } from '../utils/fieldLines';
import { eventViewInputs } from '../utils/eventViewInputs';
import { localIso } from '../utils/localIso';
import { planningCore, UNASSIGNED_RESOURCE_ID, type PlanningEventData, type PlanningViewMode } from '../utils/planningCore';
import { PlanningConfigurator } from './PlanningConfigurator';
import { PlanningHeader } from './PlanningHeader';
import { type CalendarEventInput, type CalendarGestures, type PlanningCalendarHandle, PlanningResourceCalendar } from './PlanningResourceCalendar';
import { PlanningSidebar } from './PlanningSidebar';
import type { EventBadge, EventView } from './renderEventContent';
import './planning.css';

const DOUBLE_CLICK_MS = 300;
/** The appointment's flags shown as badges: field, symbol, tone. */
const FLAGS = [
  ['Urgent', '!', 'badge-error'],
  ['Pending', '…', 'badge-warning'],
  ['ClientAbsent', '∅', 'badge-ghost'],
  ['Validated', '✓', 'badge-success'],
] as const;
const PAN_THRESHOLD_PX = 5;

const today = () => localIso(new Date()).slice(0, 10);
const text = (v: unknown) => (typeof v === 'string' ? v : '');

interface Props {
  appointmentToMove?: EntityRecord;
  tabId?: string;
}

export function PlanningResourcePage({ appointmentToMove, tabId = 'planning' }: Props) {
  const { t, i18n } = useTranslation('planning');
  const appointmentLabel = useFieldLabeler('appointment');
  const catalog = usePlanningFieldCatalog();
  const views = usePlanningViewPresets();
  const general = views.generalSettings;
  const filters = usePlanningFilters();
  const viewMode: PlanningViewMode = filters.selectedTechnicianIds.length === 1 ? 'technicianTwoWeek' : 'resourceDay';
  const initialDate = useRef(text(appointmentToMove?.StartDatetime).slice(0, 10) || today());
  const fetcher = usePlanningDateFetch({
    viewMode,
    queryConditions: filters.queryConditions,
    eventFields: views.eventFields,
    infoFields: views.infoFields,
    initialDate: initialDate.current,
    catalog,
  });
  usePlanningRealtimeSync(fetcher.currentDate, viewMode, fetcher.expandPaths, catalog);
  const technicians = usePlanningTechnicians();
  // Counts the changes of the related records' texts and areas (useRelatedRecordsRefresh, below).
  const [relatedVersion, setRelatedVersion] = useState(0);
  // Set while a drop's or resize's write is held: the page's readers of the appointments wait for its end.
  const writeHold = useRef(false);
  const planning = usePlanningEvents({
    viewMode,
    currentDate: fetcher.currentDate,
    selectedTechnicianIds: filters.selectedTechnicianIds,
    selectedTechnicianGroupIds: filters.selectedTechnicianGroupIds,
    selectedGeographicalAreaIds: filters.selectedGeographicalAreaIds,
    selectedAgencyIds: filters.selectedAgencyIds,
    slotDuration: general.slotDuration,
    relatedVersion,
    hold: writeHold,
  });
  const shownFields = useMemo(() => [...views.eventFields, ...views.infoFields], [views.eventFields, views.infoFields]);
  const bumpRelated = useCallback(() => setRelatedVersion((v) => v + 1), []);
  useRelatedRecordsRefresh(planning.appointmentIds, shownFields, catalog, bumpRelated);
  const selection = usePlanningSelection(writeHold);
  const [distancesOn, setDistancesOn] = useState(false);
  const travel = useTravelReports(distancesOn, selection.selectedAppointmentId, planning.appointmentIds);
  const [collapsed, setCollapsed] = useState(false);
  const [configuring, setConfiguring] = useState(false);
  const unscheduled = useUnscheduledAppointments(fetcher.expandPaths, catalog, writeHold);
  const calendar = useRef<PlanningCalendarHandle>(null);
  const container = useRef<HTMLDivElement>(null);
  const [containerEl, setContainerEl] = useState<HTMLDivElement | null>(null);
  // One function for the page's life: a new one at each render is called with null and then the
  // element again, which took the drag-to-scroll hook off and on, and its class with it (a change
  // of that class attribute restyled every element of the calendar at each render).
  const containerRef = useCallback((el: HTMLDivElement | null) => {
    container.current = el;
    setContainerEl(el);
  }, []);
  useDragToScroll(containerEl, true, '.ec-draggable, .ec-resizer, .planning-event, .planning-resource-label, .planning-day-header');
  useCtrlWheelHorizontalScroll(containerEl);
  const appointments = getStoreByName('appointment')!;
  const appointmentsVersion = useHeldStoreVersion(appointments, writeHold);
  const unavailabilityVersion = useStoreVersion(getStoreByName('technicianUnavailability'));
  const reasonsVersion = useStoreVersion(getStoreByName('unavailabilityReason'));
  const isTabActive = useTabsStore((s) => s.activeTabId === tabId);
  const slotMinutes = useMemo(() => {
    const minutes = durationMinutes(general.slotDuration);
    return minutes > 0 ? minutes : 30;
  }, [general.slotDuration]);
  const ghostSlots = useMemo(() => {
    const minutes = selection.selectedAppointment ? durationMinutes(selection.selectedAppointment) : 0;
    return minutes > 0 ? minutes / slotMinutes : 1;
  }, [selection.selectedAppointment, slotMinutes]);
  usePlanningMoveGhost(containerEl, selection.isMoveMode, ghostSlots, general.layoutMode === 'horizontal' && viewMode === 'resourceDay');

  // Resources: the unassigned column first; in the two weeks, the selected technician alone. Kept
  // while the same columns are shown: the page's build gives a new list at each change of an
  // appointment, and the columns' shaded hours and unavailability events are made from it.
  const resourcesRef = useRef<{ id: string; title: string }[]>([]);
  const resources = useMemo(() => {
    const all = planning.resources.map((r) => ({ id: r.id, title: r.title ?? t('unassignedColumn') }));
    const next = viewMode === 'technicianTwoWeek' ? all.filter((r) => r.id === filters.selectedTechnicianIds[0]) : all;
    const held = resourcesRef.current;
    if (next.length !== held.length || next.some((r, i) => r.id !== held[i]!.id || r.title !== held[i]!.title)) resourcesRef.current = next;
    return resourcesRef.current;
  }, [planning.resources, viewMode, filters.selectedTechnicianIds, t]);
  const resourceIds = useMemo(() => resources.map((r) => r.id), [resources]);
  const twoWeekTechnician = viewMode === 'technicianTwoWeek' ? (filters.selectedTechnicianIds[0] ?? null) : null;

  const unavailability = useMemo(
    () => planningCore.unavailabilityEvents(resourceIds.filter((id) => id !== UNASSIGNED_RESOURCE_ID), fetcher.currentDate, viewMode, t('calendar.unavailable')),
    [resourceIds, fetcher.currentDate, viewMode, t, unavailabilityVersion, reasonsVersion], // eslint-disable-line react-hooks/exhaustive-deps
  );

  const eventsById = useMemo(() => new Map(planning.events.map((e) => [e.id, e])), [planning.events]);
  const [fieldLines] = useState(() => fieldLinesMemo(planningCore.fieldValues));
  const lineStores = useMemo(() => (catalog ? lineStoresOf(catalog, views.eventFields) : []), [catalog, views.eventFields]);
  const lines = useMemo(
    () =>
      catalog && views.eventFields.length > 0
        ? fieldLines({
            appointmentIds: planning.appointmentIds,
            keys: views.eventFields,
            recordOf: (id) => appointments.getById(id),
            context: [catalog, i18n.language, ...lineStores.map((name) => getStoreByName(name)?.mirror.version)],
          })
        : {},
    // Not the store's version: each build of the range gives new ids (so a changed record is
    // read again), and a gesture's write holds the build, and with it the lines, for a frame.
    [catalog, views.eventFields, planning.appointmentIds, relatedVersion, i18n.language], // eslint-disable-line react-hooks/exhaustive-deps
  );

  // The calendar's events: the appointments' with the page's state in them, then the unavailabilities.
  // An event whose entry and selection are as in the last list keeps its object: the calendar then
  // knows it unchanged without writing it out to compare (a whole build gives new entries for all).
  const givenEvents = useRef(new Map<string, { entry: PlanningEventData; selected: boolean; input: CalendarEventInput }>());
  const givenUnavailability = useRef(new WeakMap<object, CalendarEventInput>());
  const calendarEvents = useMemo<CalendarEventInput[]>(() => {
    const held = givenEvents.current;
    const kept = new Map<string, { entry: PlanningEventData; selected: boolean; input: CalendarEventInput }>();
    const out: CalendarEventInput[] = planning.events.map((e) => {
      const selected = e.appointmentId === selection.selectedAppointmentId;
      const before = held.get(e.id);
      if (before && before.selected === selected && (before.entry === e || sameFields(before.entry, e))) {
        kept.set(e.id, { entry: e, selected, input: before.input });
        return before.input;
      }
      const input = calendarEventOf(e, selected);
      kept.set(e.id, { entry: e, selected, input });
      return input;
    });
    givenEvents.current = kept;
    for (const u of unavailability) {
      let input = givenUnavailability.current.get(u);
      if (!input)
        givenUnavailability.current.set(
          u,
          (input = {
            id: u.id,
            resourceId: u.resourceId,
            start: u.start,
            end: u.end,
            title: u.title,
            editable: false,
            startEditable: false,
            durationEditable: false,
            classNames: ['unavailability-slot', 'bg-stripes'],
            styles: [],
            backgroundColor: 'transparent',
            extendedProps: { type: 'unavailability', unavailabilityId: u.unavailabilityId, reason: u.reason, comment: u.comment },
          }),
        );
      out.push(input);
    }
    return out;
  }, [planning.events, unavailability, selection.selectedAppointmentId]);

  const unavailabilityById = useMemo(() => new Map(unavailability.map((u) => [u.id, u])), [unavailability]);

  // The badges' and marks' texts, looked up once per language: every event's view is asked again
  // whenever the appointments change (each drop and save), and a text lookup costs more than the rest.
  const texts = useMemo(() => {
    const flags = Object.fromEntries(FLAGS.map(([field]) => [field, appointmentLabel(field)]));
    const locks = new Map<string, string>();
    return {
      support: t('badges.support'),
      filteredArea: t('badges.filteredArea'),
      notConfirmed: t('badges.notConfirmed'),
      marks: { unsaved: t('badges.unsaved'), selected: t('badges.selected') },
      flags,
      lock: (key: string) => {
        let text = locks.get(key);
        if (text === undefined) locks.set(key, (text = i18n.t(key, { ns: 'access', defaultValue: '' })));
        return text;
      },
    };
  }, [t, appointmentLabel, i18n, i18n.language]);
  const badgesOf = useCallback(
    (e: PlanningEventData, record: EntityRecord | undefined): EventBadge[] => {
      const out: EventBadge[] = [];
      if (e.lockedReasonKey !== undefined) out.push({ key: 'lock', title: texts.lock(e.lockedReasonKey), symbol: '', icon: 'lock', tone: 'badge-neutral' });
      if (e.isSupport) out.push({ key: 'support', title: texts.support, symbol: '⧉', tone: 'badge-info' });
      if (e.isInFilteredArea) out.push({ key: 'area', title: texts.filteredArea, symbol: '◎', tone: 'badge-accent' });
      if (record?.Confirmed === false) out.push({ key: 'notConfirmed', title: texts.notConfirmed, symbol: '?', tone: 'badge-ghost' });
      for (const [field, symbol, tone] of FLAGS) if (record?.[field] === true) out.push({ key: field, title: texts.flags[field]!, symbol, tone });
      return out;
    },
    [texts],
  );

  const eventView = useCallback(
    ({ id, timeText }: { id: string; timeText: string }): EventView | undefined => {
      const u = unavailabilityById.get(id);
      if (u) return { kind: 'unavailability', title: u.reason, comment: u.comment, timeText, lines: [], badges: [], horizontal: false, selected: false, unsaved: false, deleted: false, invalid: false, travel: null, texts: { unsaved: '', selected: '' } };
      const e = eventsById.get(id);
      if (!e) return undefined;
      const record = appointments.getById(e.appointmentId);
      const deleted = appointments.isItemDeleted(e.appointmentId);
      const report = deleted ? undefined : travel[e.appointmentId];
      const isSelected = e.appointmentId === selection.selectedAppointmentId;
      let chip = null;
      if (report && (!isSelected || report.kind === 'noGps')) {
        if (report.kind === 'travel')
          chip = { report, hue: planningCore.travelHue(report.durationMinutes), text: `${planningCore.travelDistance(report.distanceKm, i18n.language)} · ${planningCore.travelDuration(report.durationMinutes)}` };
        else if (report.kind === 'noGps') chip = { report, hue: null, text: t('distances.noGps') };
        else chip = { report, hue: null, text: t('distances.tooFar', { km: report.rangeKm }) };
      }
      return {
        kind: 'appointment',
        title: e.title,
        timeText,
        lines: (lines[e.appointmentId] ?? []).filter((l) => l !== ''),
        badges: badgesOf(e, record),
        horizontal: general.layoutMode === 'horizontal' && viewMode === 'resourceDay',
        compact: !(general.layoutMode === 'horizontal' && viewMode === 'resourceDay') && spanMinutes(e.start, e.end) <= slotMinutes * 1.5,
        selected: isSelected,
        unsaved: appointments.isItemModified(e.appointmentId) && !planning.autoSavingIds.has(e.appointmentId) && !deleted,
        deleted,
        invalid: e.isInvalid,
        travel: chip,
        texts: texts.marks,
      };
    },
    // The store's version too: its records' flags and marks are read here.
    [eventsById, unavailabilityById, appointments, travel, selection.selectedAppointmentId, lines, badgesOf, texts, general.layoutMode, viewMode, planning.autoSavingIds, slotMinutes, t, i18n, appointmentsVersion], // eslint-disable-line react-hooks/exhaustive-deps
  );

  // Everything eventView reads, per event: the event, its record and marks, its lines and distance,
  // and what is the same for all events. After a drop or a save, only the events whose inputs
  // changed are asked for their view again (a hundred are drawn; one changed).
  const viewContext = useMemo(
    () => [texts, badgesOf, general.layoutMode, viewMode, slotMinutes, t, i18n.language],
    [texts, badgesOf, general.layoutMode, viewMode, slotMinutes, t, i18n.language],
  );
  const viewInputs = useCallback(
    (id: string): readonly unknown[] => {
      const u = unavailabilityById.get(id);
      if (u) return eventViewInputs(viewContext, u);
      const e = eventsById.get(id);
      if (!e) return [viewContext, id];
      const a = e.appointmentId;
      const report = travel[a];
      return eventViewInputs(
        viewContext,
        e,
        appointments.getById(a),
        appointments.isItemDeleted(a),
        appointments.isItemModified(a),
        planning.autoSavingIds.has(a),
        a === selection.selectedAppointmentId,
        report === undefined ? undefined : JSON.stringify(report),
        lines[a],
      );
    },
    [viewContext, unavailabilityById, eventsById, travel, appointments, planning.autoSavingIds, selection.selectedAppointmentId, lines],
  );

  // Double clicks and pans.
  const lastClick = useRef<{ key: string; at: number } | null>(null);
  const isDouble = (key: string) => {
    const now = performance.now();
    const double = lastClick.current !== null && lastClick.current.key === key && now - lastClick.current.at < DOUBLE_CLICK_MS;
    lastClick.current = double ? null : { key, at: now };
    return double;
  };
  const pointerDownAt = useRef<{ x: number; y: number } | null>(null);
  const panned = useRef(false);
  useEffect(() => {
    const el = containerEl;
    if (!el) return;
    const down = (e: PointerEvent) => {
      pointerDownAt.current = { x: e.clientX, y: e.clientY };
      panned.current = false;
      // A press on an event leaves the focus where it was (a date typed in the header): the page's
      // keys act on the selection. A text field kept focused through a drag had React read its
      // selection at the release, which laid the page out in the middle of the drop.
      const focused = document.activeElement;
      if (e.target instanceof Element && e.target.closest('.ec-event') && focused instanceof HTMLElement && focused.closest('[data-planning-header]')) focused.blur();
    };
    const move = (e: PointerEvent) => {
      const at = pointerDownAt.current;
      if (at && e.buttons !== 0 && (Math.abs(e.clientX - at.x) > PAN_THRESHOLD_PX || Math.abs(e.clientY - at.y) > PAN_THRESHOLD_PX)) panned.current = true;
    };
    el.addEventListener('pointerdown', down, true);
    el.addEventListener('pointermove', move, true);
    return () => {
      el.removeEventListener('pointerdown', down, true);
      el.removeEventListener('pointermove', move, true);
    };
  }, [containerEl]);

  const latest = useRef({ planning, selection, filters, fetcher, viewMode, twoWeekTechnician, resources, eventsById, general, tooltipFields: views.eventFields });
  latest.current = { planning, selection, filters, fetcher, viewMode, twoWeekTechnician, resources, eventsById, general, tooltipFields: views.eventFields };

  const placeSelected = (date: string, resourceId: string | null) => {
    const { selection: s, planning: p, twoWeekTechnician: tech } = latest.current;
    const id = s.selectionRef.current;
    try {
      if (id) p.moveAppointment(id, date, tech ?? resourceId ?? UNASSIGNED_RESOURCE_ID);
    } catch (error) {
      console.error('Failed to move appointment:', error);
    }
    s.exitMoveMode();
  };

  const gestures: CalendarGestures = {
    eventView,
    eventViewInputs: viewInputs,
    resourceTitle: (_id, title) => title,
    eventTooltip: (id) => {
      const e = latest.current.eventsById.get(id);
      if (!e) return '';
      try {
        return planningCore.eventTooltip(e.appointmentId, latest.current.tooltipFields);
      } catch (error) {
        console.error('Failed to build the event tooltip:', error);
        return '';
      }
    },
    onDatesSet: (date) => latest.current.fetcher.handleDatesSet(date),
    onEventDrop: ({ id, start, end, resourceId, revert }) => {
      const { eventsById: byId, planning: p, twoWeekTechnician: tech } = latest.current;
      const e = byId.get(id);
      const resource = tech ?? resourceId ?? e?.resourceId ?? '';
      const verdict = planningCore.gestureVerdict({ gesture: 'drag', isUnavailability: !e, locked: e?.lockedReasonKey !== undefined, start, end, resourceId: resource });
      if (!e || verdict === 'revert') return revert();
      // The calendar shows the event at its new place already: the write follows that frame.
      const failed = (error: unknown) => {
        console.error('Failed to move appointment:', error);
        revert();
      };
      try {
        if (!p.moveAppointment(e.appointmentId, start, resource, { onError: failed })) revert();
      } catch (error) {
        failed(error);
      }
    },
    onEventResize: ({ id, start, end, revert }) => {
      const { eventsById: byId, planning: p } = latest.current;
      const e = byId.get(id);
      const verdict = planningCore.gestureVerdict({ gesture: 'resize', isUnavailability: !e, locked: e?.lockedReasonKey !== undefined, start, end, resourceId: e?.resourceId });
      if (!e || verdict === 'revert') return revert();
      const failed = (error: unknown) => {
        console.error('Failed to resize appointment:', error);
        revert();
      };
      try {
        if (!p.resizeAppointment(e.appointmentId, start, end, { onError: failed })) revert();
      } catch (error) {
        failed(error);
      }
    },
    dragAllowed: ({ id, start, end }) => {
      const e = latest.current.eventsById.get(id);
      return planningCore.gestureVerdict({ gesture: 'allow', start, end, multiDay: e?.multiDay, segmentDate: e?.day }) === 'allow';
    },
    onEventClick: ({ id, slot }) => {
      const { selection: s, eventsById: byId } = latest.current;
      const e = byId.get(id);
      if (s.isMoveMode) {
        if (slot) placeSelected(slot.date, slot.resourceId);
        else if (e) placeSelected(e.start, e.resourceId);
        return;
      }
      if (!e) {
        const u = unavailabilityById.get(id);
        if (u && isDouble(id)) void openSheet('technicianUnavailability', u.unavailabilityId);
        return;
      }
      // The calendar keeps the focus where it was (a date typed in the header): the page's keys act on the selection.
      if (document.activeElement instanceof HTMLElement && document.activeElement.closest('[data-planning-header]')) document.activeElement.blur();
      if (isDouble(id)) void openSheet('appointment', e.appointmentId);
      else s.select(e.appointmentId);
    },
    onDateClick: ({ date, resourceId }) => {
      if (panned.current) return;
      const { selection: s, twoWeekTechnician: tech } = latest.current;
      if (s.isMoveMode) return placeSelected(date, resourceId);
      const resource = tech ?? resourceId ?? UNASSIGNED_RESOURCE_ID;
      if (isDouble(`${resource}|${date}`))
        void import('../../../screens/appointments/appointmentActions')
          .then((m) => m.createAppointmentAtSlot(date, resource))
          .catch((error) => console.error('Failed to create appointment from planning:', error));
    },
    onResourceClick: (id) => {
      const { viewMode: mode, filters: f, resources: list } = latest.current;
      if (mode !== 'resourceDay' || id === UNASSIGNED_RESOURCE_ID) return;
      f.setTechnicianFilters([id], list.filter((r) => r.id !== UNASSIGNED_RESOURCE_ID).map((r) => ({ value: r.id, label: r.title })));
    },
    onDayHeaderClick: (date) => {
      const { fetcher: f, filters: fl } = latest.current;
      fl.setTechnicianFilters([]);
      f.setCurrentDate(date);
      f.fetchForDate(date, []);
      calendar.current?.gotoDate(date);
    },
  };

  // The card dragged from the side panel: followed by a ghost, placed at the slot under the pointer.
  const onCardPointerDown = (appointment: EntityRecord, event: ReactPointerEvent) => {
    if (event.button !== 0) return;
    const start = { x: event.clientX, y: event.clientY };
    let ghost: HTMLDivElement | null = null;
    const move = (e: PointerEvent) => {
      if (!ghost && Math.abs(e.clientX - start.x) + Math.abs(e.clientY - start.y) > PAN_THRESHOLD_PX) {
        ghost = document.createElement('div');
        ghost.className = 'planning-drag-ghost';
        ghost.textContent = text(appointment.AppointmentNumber) || t('sidebar.appointmentFallback', { id: String(appointment.Id) });
        document.body.appendChild(ghost);
      }
      if (ghost) ghost.style.transform = `translate(${e.clientX + 8}px, ${e.clientY + 8}px)`;
    };
    const up = (e: PointerEvent) => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      if (!ghost) return;
      ghost.remove();
      const slot = calendar.current?.slotAt(e.clientX, e.clientY);
      const { planning: p, twoWeekTechnician: tech } = latest.current;
      const resource = tech ?? slot?.resourceId ?? null;
      if (!slot || !resource) return;
      const duration = durationMinutes(appointment);
      const end = localIso(new Date(new Date(slot.date).getTime() + (duration > 0 ? duration : 60) * 60000));
      if (planningCore.gestureVerdict({ gesture: 'drop', start: slot.date, end, resourceId: resource }) === 'revert') return;
      try {
        p.moveAppointment(String(appointment.Id), slot.date, resource);
      } catch (error) {
        console.error('Failed to schedule appointment:', error);
      }
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };

  // The appointment to place, given by another screen: selected, its day shown, move mode on.
  useEffect(() => {
    if (!appointmentToMove || typeof appointmentToMove.Id !== 'string') return;
    const id = appointmentToMove.Id;
    if (!appointments.getById(id)) appointments.addItemToCache(appointmentToMove);
    const date = text(appointmentToMove.StartDatetime).slice(0, 10) || today();
    selection.select(id);
    fetcher.setCurrentDate(date);
    calendar.current?.gotoDate(date);
    queueMicrotask(() => selection.enterMoveMode());
    const timer = setTimeout(() => calendar.current?.scrollToEvent(`${id}#${date}`), 300);
    return () => clearTimeout(timer);
  }, [appointmentToMove]); // eslint-disable-line react-hooks/exhaustive-deps

  // Keys of the active planning tab.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!isTabActive || document.querySelector('[role="dialog"][aria-modal="true"]')) return;
      const inField = e.target instanceof HTMLElement && (e.target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(e.target.tagName));
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 's') {
        e.preventDefault();
        latest.current.selection.saveAll();
        return;
      }
      if (inField) return;
      if (e.key === 'Escape') latest.current.selection.deselect();
      else if (e.key === 'Delete') latest.current.selection.deleteSelected();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [isTabActive]);

  useEffect(() => {
    if (!isTabActive) return;
    calendar.current?.updateSize();
    const frame = requestAnimationFrame(() => calendar.current?.updateSize());
    return () => cancelAnimationFrame(frame);
  }, [isTabActive]);

  const selected = selection.selectedAppointment ?? null;
  const actions = usePlanningHeaderActions(selected, appointmentsVersion);

  // The header is drawn again only when what it shows changes, not at each render of the page
  // (a drop renders it several times): its handlers are the same functions from one to the next.
  const { setCurrentDate } = fetcher;
  const navigateToDay = useCallback(
    (date: string) => {
      // A date being typed or cleared in the picker is no day to go to.
      if (!/^\d{4}-\d{2}-\d{2}$/.test(date)) return;
      setCurrentDate(date);
      calendar.current?.gotoDate(date);
    },
    [setCurrentDate],
  );
  const navigatePrev = useCallback(() => calendar.current?.navigatePrev(), []);
  const navigateNext = useCallback(() => calendar.current?.navigateNext(), []);
  const toggleDistances = useCallback(() => setDistancesOn((v) => !v), []);
  const openConfigurator = useCallback(() => setConfiguring(true), []);

  return (
    <div className="flex h-full min-h-0 flex-col" data-planning-page data-view-mode={viewMode} data-loading={technicians.isLoading || fetcher.isFetching ? 'true' : 'false'}>
      <PlanningHeader
        currentDate={fetcher.currentDate}
        onDateChange={navigateToDay}
        onPrev={navigatePrev}
        onNext={navigateNext}
        filterSpecs={filters.filterSpecs}
        activeFilters={filters.activeFilters}
        onFilterChange={filters.handleFilterChange}
        technicianCount={resources.length}
        appointmentCount={planning.appointmentEventCount}
        actions={actions}
        distancesOn={distancesOn}
        onToggleDistances={toggleDistances}
        onRefresh={fetcher.refresh}
        isRefreshing={fetcher.isFetching}
        onConfigure={openConfigurator}
      />
      <div className="flex flex-1 min-h-0">
        <div
          className={`flex-1 min-w-0 min-h-0 overflow-auto ${selection.isMoveMode ? 'planning-move-mode' : ''}`}
          ref={containerRef}
        >
          <PlanningResourceCalendar
            ref={calendar}
            viewMode={viewMode}
            general={general}
            currentDate={fetcher.currentDate}
            resources={resources}
            events={calendarEvents}
            eventsAfterGesture={planning.afterGesture}
            gestures={gestures}
            dayHeaderTitle={t('calendar.dayHeaderTitle')}
            locale={i18n.language === 'en' ? 'en-GB' : i18n.language}
          />
        </div>
        <PlanningSidebar
          isCollapsed={collapsed}
          onToggleCollapse={() => setCollapsed((c) => !c)}
          appointment={selected}
          isDirty={selection.isSelectedDirty}
          isDeleted={selection.isSelectedDeleted}
          catalog={catalog}
          infoFields={views.infoFields}
          isMoveMode={selection.isMoveMode}
          onToggleMoveMode={() => (selection.isMoveMode ? selection.exitMoveMode() : selection.enterMoveMode())}
          autoSavingIds={planning.autoSavingIds}
          onSave={selection.saveSelected}
          onDelete={selection.deleteSelected}
          onUndelete={selection.undeleteSelected}
          onUpdateAppointment={(id, changes) => {
            if (appointmentActionAccess(id, 'update').level === 2) appointments.updateItemLocally(id, changes);
          }}
          unscheduled={unscheduled}
          onAppointmentDoubleClick={(a) => void openSheet('appointment', String(a.Id))}
          onCardPointerDown={onCardPointerDown}
        />
      </div>
      <PlanningConfigurator
        isOpen={configuring}
        onCancel={() => {
          views.revertAll();
          setConfiguring(false);
        }}
        views={views.views}
        selectedViewId={views.selectedViewId}
        isReadOnly={views.isReadOnly}
        currentContent={views.selectedViewContent}
        catalog={catalog}
        onSelectView={views.selectView}
        onCreateView={views.createView}
        onDeleteView={views.deleteView}
        onUndoDeleteView={views.undoDeleteView}
        onRenameView={views.renameView}
        onToggleFavorite={views.toggleFavorite}
        onUpdateViewContent={views.updateViewContent}
        onApply={(content) => {
          // The dialog stays open over the applied view, so the user sees the result and can
          // go on editing; Fermer, Annuler, the backdrop or Escape close it.
          views.apply(content).catch((error) => console.error('Failed to apply the planning view:', error));
        }}
      />
    </div>
  );
}

/** An appointment's event as the calendar is given it. */
function calendarEventOf(e: PlanningEventData, selected: boolean): CalendarEventInput {
  return {
    id: e.id,
    resourceId: e.resourceId,
    start: e.start,
    end: e.end,
    title: e.title,
    editable: e.editable,
    startEditable: e.editable,
    durationEditable: e.editable,
    classNames: ['planning-appointment', ...(e.isInvalid ? ['planning-invalid'] : []), ...(selected ? ['planning-selected'] : [])],
    styles: [`border-left: 4px solid ${e.borderColor}`, `border-color: ${e.borderColor}`],
    backgroundColor: e.backgroundColor,
    extendedProps: { appointmentId: e.appointmentId },
  };
}

/** An appointment's length in minutes (its Duration, else its start to its end), or a slot's "HH:mm:ss". */
function durationMinutes(value: EntityRecord | string): number {
  if (typeof value === 'string') return callCore<number>('timeToMinutes', value);
  return callCore<number>('appointmentDurationMinutes', value);
}

/** Minutes between two local date-times of one day. */
function spanMinutes(start: string, end: string): number {
  const minutes = (iso: string) => Number(iso.slice(11, 13)) * 60 + Number(iso.slice(14, 16));
  return end.slice(0, 10) === start.slice(0, 10) ? minutes(end) - minutes(start) : 24 * 60;
}

