import { useEffect } from 'react';

/** Ctrl + wheel over the grid scrolls it sideways instead of zooming the page. */
export function useCtrlWheelHorizontalScroll(grid: HTMLElement | null): void {
  useEffect(() => {
    if (!grid) return;
    const onWheel = (event: WheelEvent) => {
      if (!event.ctrlKey) return;
      event.preventDefault();
      grid.scrollLeft += event.deltaY;
    };
    grid.addEventListener('wheel', onWheel, { passive: false });
    return () => grid.removeEventListener('wheel', onWheel);
  }, [grid]);
}
