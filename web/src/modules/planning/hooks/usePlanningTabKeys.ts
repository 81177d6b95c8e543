import { type MutableRefObject, type RefObject, useEffect } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { PlanningCalendarHandle } from '../components/PlanningResourceCalendar';
import { localIso } from '../utils/localIso';
import type { PlanningGestureState } from './usePlanningGestures';
import type { usePlanningDateFetch } from './usePlanningDateFetch';
import type { usePlanningSelection } from './usePlanningSelection';

const today = () => localIso(new Date()).slice(0, 10);
const text = (v: unknown) => (typeof v === 'string' ? v : '');

/** The appointment to place, given by another screen: selected, its day shown, move mode on. */
export function usePlanningAppointmentToMove(
  appointmentToMove: EntityRecord | undefined,
  selection: ReturnType<typeof usePlanningSelection>,
  fetcher: ReturnType<typeof usePlanningDateFetch>,
  calendar: RefObject<PlanningCalendarHandle | null>,
) {
  const appointments = getStoreByName('appointment')!;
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
}

/** The keys of the active planning tab (save, deselect, delete), and the calendar sized again when the tab comes back. */
export function usePlanningTabKeys(isTabActive: boolean, latest: MutableRefObject<PlanningGestureState>, calendar: RefObject<PlanningCalendarHandle | null>) {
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
}
