import { type MouseEvent as ReactMouseEvent, type RefObject, useCallback, useEffect, useRef, useState } from 'react';

const MAX_EXTRA_FRAMES = 120;
/** The drawer counts as open once it stands this much above its closed height. */
const OPEN_MARGIN = 50;
/** Room kept above an open drawer, in pixels. */
const TOP_ROOM = 20;

export interface ResizableDrawer {
  height: number;
  maxHeight: number;
  isOpen: boolean;
  isDragging: boolean;
  open: () => void;
  toggle: () => void;
  onDragStart: (event: ReactMouseEvent) => void;
}

/**
 * The height of a drawer over the bottom of `container`: dragged by its handle between the
 * closed height and the container's height less 20 px, opened to that maximum (once the
 * container has been laid out), closed back to the closed height.
 */
export function useResizableDrawer(container: RefObject<HTMLElement | null>, closedHeight: number): ResizableDrawer {
  const [height, setHeight] = useState(closedHeight);
  const [maxHeight, setMaxHeight] = useState(0);
  const [isDragging, setDragging] = useState(false);
  const pendingOpen = useRef<number | undefined>(undefined);
  const heightRef = useRef(height);
  heightRef.current = height;
  const maxRef = useRef(0);

  const measure = useCallback(() => (container.current ? Math.max(0, container.current.getBoundingClientRect().height - TOP_ROOM) : 0), [container]);

  useEffect(() => {
    const element = container.current;
    if (!element) return;
    // The sheet resized (the window), a drawer open to the full height follows the new full
    // height; a smaller one is drawn no taller than the sheet (below), its handle within reach.
    const update = () => {
      const max = measure();
      const was = maxRef.current;
      maxRef.current = max;
      const current = heightRef.current;
      if (max > closedHeight && current > closedHeight && current === was) setHeight(max);
      setMaxHeight(max);
    };
    update();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(update);
    observer.observe(element);
    return () => observer.disconnect();
  }, [container, measure, closedHeight]);

  const cancelOpen = useCallback(() => {
    if (pendingOpen.current !== undefined) cancelAnimationFrame(pendingOpen.current);
    pendingOpen.current = undefined;
  }, []);

  const open = useCallback(() => {
    cancelOpen();
    let frames = 0;
    const attempt = () => {
      pendingOpen.current = undefined;
      const max = measure();
      if (max > closedHeight) {
        maxRef.current = max;
        setMaxHeight(max);
        setHeight(max);
        return;
      }
      if (frames++ >= MAX_EXTRA_FRAMES) return;
      pendingOpen.current = requestAnimationFrame(attempt);
    };
    pendingOpen.current = requestAnimationFrame(attempt);
  }, [cancelOpen, closedHeight, measure]);

  const isOpen = height > closedHeight + OPEN_MARGIN;

  const toggle = useCallback(() => {
    if (heightRef.current > closedHeight + OPEN_MARGIN) {
      cancelOpen();
      setHeight(closedHeight);
    } else open();
  }, [cancelOpen, closedHeight, open]);

  const onDragStart = useCallback(
    (event: ReactMouseEvent) => {
      event.preventDefault();
      cancelOpen();
      const startY = event.clientY;
      const max = measure();
      const startHeight = Math.min(heightRef.current, Math.max(max, closedHeight));
      setDragging(true);
      const onMove = (move: MouseEvent) => setHeight(Math.min(Math.max(startHeight + (startY - move.clientY), closedHeight), Math.max(max, closedHeight)));
      const onUp = () => {
        setDragging(false);
        window.removeEventListener('mousemove', onMove);
        window.removeEventListener('mouseup', onUp);
      };
      window.addEventListener('mousemove', onMove);
      window.addEventListener('mouseup', onUp);
    },
    [cancelOpen, closedHeight, measure],
  );

  useEffect(() => cancelOpen, [cancelOpen]);

  // Never above the sheet's top, whatever came first of a resize and an opening.
  const shown = maxHeight > closedHeight ? Math.min(height, maxHeight) : height;
  return { height: shown, maxHeight, isOpen, isDragging, open, toggle, onDragStart };
}
