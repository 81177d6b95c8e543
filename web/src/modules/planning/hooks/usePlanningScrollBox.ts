import { type RefObject, useCallback, useRef, useState } from 'react';
import { useCtrlWheelHorizontalScroll } from '../../tables/hooks/useCtrlWheelHorizontalScroll';
import { useDragToScroll } from '../../tables/hooks/useDragToScroll';
import type { PlanningCalendarHandle } from '../components/PlanningResourceCalendar';
import type { usePlanningDateFetch } from './usePlanningDateFetch';
import { usePlanningMoveGhost } from './usePlanningMoveGhost';

/**
 * The calendar's scrolling box: dragged to scroll, scrolled sideways by Ctrl and the wheel, and
 * showing the ghost of the appointment being moved (its length in slots).
 */
export function usePlanningScrollBox(isMoveMode: boolean, ghostSlots: number, horizontal: boolean) {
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
  usePlanningMoveGhost(containerEl, isMoveMode, ghostSlots, horizontal);
  return { containerEl, containerRef };
}

/** The header's moves through the days: to a typed day, to the previous or next one. */
export function usePlanningNavigation(fetcher: ReturnType<typeof usePlanningDateFetch>, calendar: RefObject<PlanningCalendarHandle | null>) {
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
  return { navigateToDay, navigatePrev, navigateNext };
}
