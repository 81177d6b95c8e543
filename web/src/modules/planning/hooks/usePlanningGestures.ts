import { type PointerEvent as ReactPointerEvent, type RefObject, useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { openSheet } from '../../tabs/hooks/useTabNavigation';
import type { CalendarGestures, PlanningCalendarHandle } from '../components/PlanningResourceCalendar';
import type { PlanningGeneralSettings } from '../planningViewConfig';
import { durationMinutes } from '../utils/durationMinutes';
import { localIso } from '../utils/localIso';
import { planningCore, UNASSIGNED_RESOURCE_ID, type PlanningEventData, type PlanningViewMode, type UnavailabilityEventData } from '../utils/planningCore';
import type { usePlanningDateFetch } from './usePlanningDateFetch';
import type { usePlanningEvents } from './usePlanningEvents';
import type { usePlanningFilters } from './usePlanningFilters';
import type { usePlanningSelection } from './usePlanningSelection';

const DOUBLE_CLICK_MS = 300;
const PAN_THRESHOLD_PX = 5;

const text = (v: unknown) => (typeof v === 'string' ? v : '');

/** The page's state the gestures read when they happen (not when they were made). */
export interface PlanningGestureState {
  planning: ReturnType<typeof usePlanningEvents>;
  selection: ReturnType<typeof usePlanningSelection>;
  filters: ReturnType<typeof usePlanningFilters>;
  fetcher: ReturnType<typeof usePlanningDateFetch>;
  viewMode: PlanningViewMode;
  twoWeekTechnician: string | null;
  resources: { id: string; title: string }[];
  eventsById: Map<string, PlanningEventData>;
  general: PlanningGeneralSettings;
  tooltipFields: string[];
}

/**
 * The calendar's gestures (clicks and double clicks, drops, resizes, the clicks on a column's or
 * a day's header) and the drag of a card from the side panel onto a slot: each writes the
 * appointment through the page's state at the time of the gesture.
 */
export function usePlanningGestures({
  state,
  containerEl,
  calendar,
  eventView,
  viewInputs,
  unavailabilityById,
}: {
  state: PlanningGestureState;
  containerEl: HTMLDivElement | null;
  calendar: RefObject<PlanningCalendarHandle | null>;
  eventView: CalendarGestures['eventView'];
  viewInputs: (id: string) => readonly unknown[];
  unavailabilityById: Map<string, UnavailabilityEventData>;
}) {
  const { t } = useTranslation('planning');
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

  const latest = useRef(state);
  latest.current = state;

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
        void import('../utils/appointmentActions')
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

  return { gestures, onCardPointerDown, latest };
}
