import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { sameFields } from '../../../utils/sameValues';
import type { CalendarEventInput } from '../components/PlanningResourceCalendar';
import { planningCore, UNASSIGNED_RESOURCE_ID, type PlanningEventData, type PlanningViewMode } from '../utils/planningCore';
import type { usePlanningEvents } from './usePlanningEvents';

/**
 * What the calendar is given: its columns (the technicians shown), the appointments' events with
 * the page's selection in them and the technicians' unavailabilities, each looked up by its id.
 */
export function usePlanningCalendarEvents({
  planning,
  viewMode,
  selectedTechnicianIds,
  currentDate,
  selectedAppointmentId,
}: {
  planning: ReturnType<typeof usePlanningEvents>;
  viewMode: PlanningViewMode;
  selectedTechnicianIds: string[];
  currentDate: string;
  selectedAppointmentId: string | null;
}) {
  const { t } = useTranslation('planning');
  const unavailabilityVersion = useStoreVersion(getStoreByName('technicianUnavailability'));
  const reasonsVersion = useStoreVersion(getStoreByName('unavailabilityReason'));
  // Resources: the unassigned column first; in the two weeks, the selected technician alone. Kept
  // while the same columns are shown: the page's build gives a new list at each change of an
  // appointment, and the columns' shaded hours and unavailability events are made from it.
  const resourcesRef = useRef<{ id: string; title: string }[]>([]);
  const resources = useMemo(() => {
    const all = planning.resources.map((r) => ({ id: r.id, title: r.title ?? t('unassignedColumn') }));
    const next = viewMode === 'technicianTwoWeek' ? all.filter((r) => r.id === selectedTechnicianIds[0]) : all;
    const held = resourcesRef.current;
    if (next.length !== held.length || next.some((r, i) => r.id !== held[i]!.id || r.title !== held[i]!.title)) resourcesRef.current = next;
    return resourcesRef.current;
  }, [planning.resources, viewMode, selectedTechnicianIds, t]);
  const resourceIds = useMemo(() => resources.map((r) => r.id), [resources]);

  const unavailability = useMemo(
    () => planningCore.unavailabilityEvents(resourceIds.filter((id) => id !== UNASSIGNED_RESOURCE_ID), currentDate, viewMode, t('calendar.unavailable')),
    [resourceIds, currentDate, viewMode, t, unavailabilityVersion, reasonsVersion], // eslint-disable-line react-hooks/exhaustive-deps
  );

  const eventsById = useMemo(() => new Map(planning.events.map((e) => [e.id, e])), [planning.events]);
  // The calendar's events: the appointments' with the page's state in them, then the unavailabilities.
  // An event whose entry and selection are as in the last list keeps its object: the calendar then
  // knows it unchanged without writing it out to compare (a whole build gives new entries for all).
  const givenEvents = useRef(new Map<string, { entry: PlanningEventData; selected: boolean; input: CalendarEventInput }>());
  const givenUnavailability = useRef(new WeakMap<object, CalendarEventInput>());
  const calendarEvents = useMemo<CalendarEventInput[]>(() => {
    const held = givenEvents.current;
    const kept = new Map<string, { entry: PlanningEventData; selected: boolean; input: CalendarEventInput }>();
    const out: CalendarEventInput[] = planning.events.map((e) => {
      const selected = e.appointmentId === selectedAppointmentId;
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
  }, [planning.events, unavailability, selectedAppointmentId]);

  const unavailabilityById = useMemo(() => new Map(unavailability.map((u) => [u.id, u])), [unavailability]);

  return { resources, calendarEvents, eventsById, unavailabilityById };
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
