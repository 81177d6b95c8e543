import { useEffect } from 'react';

const NOT_A_HANDLE = 'button, input, select, textarea, a, th, thead, [data-resize-handle], [data-dnd-handle]';
const THRESHOLD_PX = 5;
const KEPT_POSITIONS = 5;
const FRESH_MS = 100;
const START_SPEED = 0.1;
const STOP_SPEED = 0.05;
const FRICTION = 0.95;
const FRAME_MS = 16;

/**
 * Panning the grid by dragging it (row mode): past 5 pixels the grid follows the pointer and
 * the click that ends the drag selects nothing; released while moving fast enough, it glides
 * on and slows down, until a wheel turn or a new press stops it.
 */
export function useDragToScroll(grid: HTMLElement | null, enabled: boolean, ignoreSelector?: string): void {
  useEffect(() => {
    if (!grid || !enabled) return;
    grid.classList.add('drag-scroll-container');
    let inertia: number | null = null;
    let tracking: { x: number; y: number; top: number; left: number; dragged: boolean; trail: { x: number; y: number; t: number }[] } | null = null;

    const stopInertia = () => {
      if (inertia !== null) cancelAnimationFrame(inertia);
      inertia = null;
    };
    const glide = (vx: number, vy: number) => {
      const step = () => {
        vx *= FRICTION;
        vy *= FRICTION;
        grid.scrollLeft -= FRAME_MS * vx;
        grid.scrollTop -= FRAME_MS * vy;
        inertia = Math.abs(vx) > STOP_SPEED || Math.abs(vy) > STOP_SPEED ? requestAnimationFrame(step) : null;
      };
      inertia = requestAnimationFrame(step);
    };
    const swallowNextClick = () => {
      const swallow = (event: Event) => {
        event.stopPropagation();
        event.preventDefault();
      };
      grid.addEventListener('click', swallow, { capture: true, once: true });
      requestAnimationFrame(() => grid.removeEventListener('click', swallow, { capture: true }));
    };
    const end = (released: boolean) => {
      const t = tracking;
      if (!t) return;
      tracking = null;
      document.removeEventListener('mousemove', onMove);
      document.removeEventListener('mouseup', onUp);
      grid.removeAttribute('data-dragging');
      grid.style.userSelect = '';
      if (!t.dragged) return;
      if (released) swallowNextClick();
      const first = t.trail[0];
      const last = t.trail[t.trail.length - 1];
      if (!first || !last || t.trail.length < 2 || performance.now() - last.t > FRESH_MS || last.t === first.t) return;
      const vx = (last.x - first.x) / (last.t - first.t);
      const vy = (last.y - first.y) / (last.t - first.t);
      if (Math.abs(vx) > START_SPEED || Math.abs(vy) > START_SPEED) glide(vx, vy);
    };
    const onMove = (event: MouseEvent) => {
      const t = tracking;
      if (!t) return;
      const dx = event.clientX - t.x;
      const dy = event.clientY - t.y;
      if (!t.dragged && Math.abs(dx) <= THRESHOLD_PX && Math.abs(dy) <= THRESHOLD_PX) return;
      if (!t.dragged) {
        t.dragged = true;
        grid.setAttribute('data-dragging', 'true');
      }
      grid.scrollLeft = t.left - dx;
      grid.scrollTop = t.top - dy;
      t.trail.push({ x: event.clientX, y: event.clientY, t: performance.now() });
      if (t.trail.length > KEPT_POSITIONS) t.trail.shift();
    };
    const onUp = () => end(true);
    const onDown = (event: MouseEvent) => {
      if (event.button !== 0) return;
      const target = event.target instanceof Element ? event.target : null;
      if (target?.closest(NOT_A_HANDLE) || (ignoreSelector && target?.closest(ignoreSelector))) return;
      stopInertia();
      grid.style.userSelect = 'none';
      tracking = { x: event.clientX, y: event.clientY, top: grid.scrollTop, left: grid.scrollLeft, dragged: false, trail: [] };
      document.addEventListener('mousemove', onMove);
      document.addEventListener('mouseup', onUp);
    };
    const onLeave = (event: MouseEvent) => {
      if (tracking && !grid.contains(event.relatedTarget as Node | null)) end(false);
    };
    grid.addEventListener('mousedown', onDown);
    grid.addEventListener('mouseleave', onLeave);
    grid.addEventListener('wheel', stopInertia, { passive: true });
    return () => {
      end(false);
      stopInertia();
      grid.classList.remove('drag-scroll-container');
      grid.removeEventListener('mousedown', onDown);
      grid.removeEventListener('mouseleave', onLeave);
      grid.removeEventListener('wheel', stopInertia);
    };
  }, [grid, enabled, ignoreSelector]);
}
