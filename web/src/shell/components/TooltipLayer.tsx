// Styled tooltips for every element with a `title`, in place of the engine's native ones: the
// title is taken off while the pointer is over the element and put back when it leaves.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';

const QUICK_MS = 60;
const SLOW_MS = 280;
const WARM_MS = 800;
const GAP = 8;
const MARGIN = 4;

interface Shown {
  text: string;
  anchor: DOMRect;
}

/** The time the last tooltip was hidden, shared by the whole page. */
let lastHiddenAt = -Infinity;

export interface TooltipPlacement {
  left: number;
  top: number;
}

/** Below the element, or above when it would end too near the bottom and there is room; kept 4 px inside. */
export function placeTooltip(anchor: Pick<DOMRect, 'left' | 'top' | 'bottom' | 'width'>, size: { width: number; height: number }, viewport: { width: number; height: number }): TooltipPlacement {
  let top = anchor.bottom + GAP;
  if (top + size.height > viewport.height - MARGIN && anchor.top - GAP > size.height + MARGIN) top = anchor.top - GAP - size.height;
  let left = anchor.left + anchor.width / 2 - size.width / 2;
  left = Math.max(MARGIN, Math.min(left, viewport.width - MARGIN - size.width));
  return { left, top };
}

export function TooltipLayer() {
  const [shown, setShown] = useState<Shown | null>(null);
  const [position, setPosition] = useState<TooltipPlacement | null>(null);
  const [visible, setVisible] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const current = useRef<{ element: Element; title: string; leave: () => void } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  /** Whether a tooltip was given to show since the last hide: the only case hiding changes the state. */
  const showing = useRef(false);

  useEffect(() => {
    const hide = () => {
      if (timer.current) clearTimeout(timer.current);
      timer.current = null;
      const c = current.current;
      if (c) {
        c.element.setAttribute('title', c.title);
        c.element.removeEventListener('mouseleave', c.leave);
        current.current = null;
        lastHiddenAt = performance.now();
      }
      // A scroll sends this at every step: with nothing shown, no state is set (each set
      // schedules a render of the layer in the scroll's frame).
      if (!showing.current) return;
      showing.current = false;
      setShown(null);
      setPosition(null);
      setVisible(false);
    };
    const over = (event: MouseEvent) => {
      const target = event.target instanceof Element ? event.target : null;
      const candidate = target?.closest('[title]') ?? null;
      if (!candidate || candidate === current.current?.element) return;
      hide();
      const title = candidate.getAttribute('title') ?? '';
      if (title.trim() === '') return;
      candidate.removeAttribute('title');
      const leave = () => hide();
      candidate.addEventListener('mouseleave', leave);
      current.current = { element: candidate, title, leave };
      // An element that draws its own tooltip only loses the native one.
      if (candidate.closest('.tooltip[data-tip]')) return;
      const delay = performance.now() - lastHiddenAt < WARM_MS ? QUICK_MS : SLOW_MS;
      timer.current = setTimeout(() => {
        timer.current = null;
        if (current.current?.element !== candidate) return;
        showing.current = true;
        setShown({ text: title, anchor: candidate.getBoundingClientRect() });
      }, delay);
    };
    document.addEventListener('mouseover', over, true);
    for (const name of ['mousedown', 'keydown', 'wheel'] as const) document.addEventListener(name, hide, true);
    document.addEventListener('scroll', hide, true);
    window.addEventListener('blur', hide);
    return () => {
      hide();
      document.removeEventListener('mouseover', over, true);
      for (const name of ['mousedown', 'keydown', 'wheel'] as const) document.removeEventListener(name, hide, true);
      document.removeEventListener('scroll', hide, true);
      window.removeEventListener('blur', hide);
    };
  }, []);

  useLayoutEffect(() => {
    if (!shown || !box.current) return;
    const rect = box.current.getBoundingClientRect();
    setPosition(placeTooltip(shown.anchor, rect, { width: window.innerWidth, height: window.innerHeight }));
    const frame = requestAnimationFrame(() => setVisible(true));
    return () => cancelAnimationFrame(frame);
  }, [shown]);

  if (!shown) return null;
  return (
    <div
      ref={box}
      role="tooltip"
      className={`vorlane-tooltip${visible ? ' vorlane-tooltip--shown' : ''}`}
      style={position ? { left: position.left, top: position.top } : { left: -9999, top: -9999 }}
    >
      {shown.text}
    </div>
  );
}
